#pragma once
// BoonsPanelController: the boon round's panel: both aliens with their stats, health and the
// boons each side chose so far, the offered boons, the boon timer and the confirm button. It
// sends the choice (live) or applies it to the tutorial record and engine, and reports once per
// round that the choice is settled (CombatEvents.OnBoonSelectionConfirmed with the whole
// seconds left): on the boon request's success, the tutorial confirmation, or a record change to
// Challenger_Choose_Attack (the server ended the round), whichever comes first.
//
// Slots beyond the offered boons are shown empty and select nothing; a confirmation without a
// selected boon sends nothing (the server ends the round itself). In the tutorial the timer
// reaches the panel only after the round's boon overlay has ended.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "combat/PlayerAlienInfoPanel.h"
#include "core/assets/BoonTypeIconStorage.h"
#include "core/assets/SpriteStorage.h"
#include "core/common/IAPICallback.h"
#include "core/common/TutorialID.h"
#include "core/match/Boon.h"
#include "core/match/MatchData.h"
#include "core/widgets/AlienStats.h"
#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Ref.h"
#include "engine/Task.h"
#include "engine/ui/Button.h"
#include "engine/ui/Color.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace vxc {

class CombatEngine;
class TutorialPlayer;

// One offered boon slot.
struct BoonInfo {
    engine::Ref<engine::Image> _icon;
    engine::Ref<engine::Text> _description;
    void SetBoonInfo(const std::string& sprite, const std::string& title) {
        if (_icon) _icon->SetSprite(sprite);
        if (_description) _description->SetText(title);
    }
};

struct BoonsPanel {
    std::vector<BoonInfo> Boons;
};

class BoonsPanelController : public engine::Component, public IAPICallback {
public:
    static constexpr char SELECTED_BOON_TEMPLATE[] = "SelectedBoonInfo";

    // Designer set-up.
    engine::Ref<AlienStats> _myStats;
    PlayerAlienInfoPanel _myInfoPanel;
    engine::Ref<engine::Image> _myAlienImage;
    engine::Ref<engine::GameObject> _mySelectedBoonsContent;
    engine::Ref<AlienStats> _enemyStats;
    PlayerAlienInfoPanel _enemyInfoPanel;
    engine::Ref<engine::Image> _enemyAlienImage;
    engine::Ref<engine::GameObject> _enemySelectedBoonsContent;
    BoonsPanel _boonsPanel;
    std::optional<SpriteStorage> _alienSprites;
    std::optional<BoonTypeIconStorage> _boonTypeIconStorage;
    std::vector<engine::Ref<engine::Button>> _boonButtons;
    engine::Color _boonPressedBtnColor{0.2f, 0.8f, 0.2f, 1.0f};
    engine::Ref<engine::Button> _confirmBtn;
    std::vector<engine::Ref<engine::GameObject>> _btnHoverHighlights;
    engine::Ref<engine::Text> _turnTimeField;
    engine::Ref<CombatEngine> _combatEngine;

    void Init(std::shared_ptr<MatchData> matchData, bool isTutorial);
    void OnClick_SetSelectedBoon(int index);
    engine::Task<void> OnClick_ConfirmBoon();
    void OnSuccess() override;
    void OnError(const std::string& errorMessage) override;

    const std::string& SelectedBoonUID() const { return _selectedBoonUID; }
    int TimeRemaining() const { return _timeRemaining; }

    // The chosen-boon line's template.
    static void RegisterTemplates();

protected:
    void OnDisable() override;

private:
    void OnTimeChanged(float turnTime);
    void OnMatchDataChanged(const std::shared_ptr<MatchData>& data);
    void Settle();
    void ShowTime();
    void FillSelectedBoons(engine::GameObject* content,
                           const std::optional<std::vector<std::string>>& titles);
    engine::Routine TutorialDelayRoutine(TutorialID shown);
    void OnTutorialEnded(TutorialID tutorialID);
    void UnhookTutorial();

    std::shared_ptr<MatchData> _matchData;
    std::vector<Boon> _availableBoons;
    std::string _selectedBoonUID;
    int _timeRemaining = 0;
    bool _isTutorial = false;
    bool _settled = false;
    engine::RoutineHandle _tutorialDelayRoutine;
    engine::Ref<TutorialPlayer> _hookedTutorial;
    engine::SubscriptionId _tutorialEndSubscription = 0;
    engine::Subscription _timeSubscription;
    engine::Subscription _matchDataSubscription;
};

}  // namespace vxc
