#pragma once
// TutorialManager: spawns the tutorial overlays, tells which ones the player finished, relays
// the current overlay's end, and builds the record of the tutorial match. A manager kept across
// scenes.
//
// - InstantiateTutorial spawns the overlay of an ID (the first template of the list with that
//   ID) under the spawn transform of the loaded canvas controller; unless several are allowed,
//   nothing is spawned while an overlay is current. CurrentTutorial reads as none once the
//   overlay is gone.
// - CreateTutorialMatchData builds the tutorial record: a copy of the designer's match with the
//   fixed bot alien as the opponent and the player as the challenger: the live record's
//   challenger side when the live record names the signed-in player as its challenger, else
//   the player's first alien (fetched) with full health and the player's name. It faults
//   (std::runtime_error) when the player has no alien or the fetch brings none; the partly
//   built copy stays in TutorialMatchData and IsTutorialEnabled stays false.
// Main thread only.

#include <memory>
#include <string>
#include <vector>

#include "combat/TutorialPlayer.h"
#include "combat/TutorialTemplates.h"
#include "core/common/TutorialID.h"
#include "core/flow/SceneSingleton.h"
#include "core/match/MatchData.h"
#include "engine/Event.h"
#include "engine/Ref.h"
#include "engine/Task.h"

namespace vxc {

class TutorialManager : public SceneSingleton<TutorialManager> {
public:
    static constexpr char LOG_RESETTING[] = "[TutorialManager] Reseting tutorial";
    static constexpr char ERROR_NO_ALIEN[] =
        "[TutorialManager] CreateTutorialMatchData: no alien to fight with";

    // The fixed bot alien of the tutorial match.
    static constexpr int BOT_FIRST_ATTACK_DAMAGE = 23;
    static constexpr int BOT_SECOND_ATTACK_DAMAGE = 25;
    static constexpr int BOT_SPECIAL_ATTACK_DAMAGE = 40;
    static constexpr int BOT_DEFENSE_DAMAGE_REDUCTION = 50;
    static constexpr int BOT_RESISTANCE_PHYSICAL = 20;
    static constexpr int BOT_RESISTANCE_ELECTRIC = 0;
    static constexpr int BOT_RESISTANCE_POISON = 20;
    static constexpr int BOT_RESISTANCE_FIRE = 0;
    static constexpr int BOT_HEALTH = 170;

    explicit TutorialManager(bool keepAcrossScenes = true) : SceneSingleton(keepAcrossScenes) {}

    bool TutorialsEnabled = true;
    engine::Event<TutorialID> OnTutorialEnd;
    std::shared_ptr<MatchData> TutorialMatchData;
    bool IsTutorialEnabled = false;

    TutorialPlayer* CurrentTutorial() const { return _currentTutorial.Get(); }

    // The templates by ID; the shipped overlays until set.
    void SetTutorialList(std::vector<TutorialTemplates::Overlay> list) { _tutorialList = std::move(list); }

    void InstantiateTutorial(TutorialID tutorialID, bool allowMultipleTutorialsAtOnce);
    void SpawnTutorial(const TutorialTemplates::Overlay& tutorial);
    bool HasTutorialBeenPlayed(TutorialID tutorialID) const;
    bool IsTutorialPlaying(TutorialID tutorialID) const;
    void OnCurrentTutorialEnd(TutorialID tutorialID);
    void DestroyCurrentTutorial();
    void SkipCurrentTutorial();
    void ResetTutorial();

    engine::Task<std::shared_ptr<MatchData>> CreateTutorialMatchData();
    static void SetBotAlienData(MatchData& matchData);
    engine::Task<void> SetPlayerSelectedAlienData(std::shared_ptr<MatchData> matchData);

protected:
    void Init() override {}

private:
    void Unbind();

    std::vector<TutorialTemplates::Overlay> _tutorialList;
    engine::Ref<TutorialPlayer> _currentTutorial;
    engine::SubscriptionId _currentSubscription = 0;
};

}  // namespace vxc
