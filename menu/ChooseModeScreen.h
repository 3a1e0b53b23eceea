#pragma once
// ChooseModeScreen (GameScreenType ChooseMode): the open universe's card and the current battle
// arena's, each with the number of players now in its mode, refreshed every 5 s (a failed
// request shows "N/A" on both), and the random play. When created it plays the menu music and
// runs Init.
//
// Init: the arena card's Init when an arena timer runs; otherwise the arena card hides for the
// rest of the screen's life. Then the player-count poll, at once and every 5 s; each Init
// replaces the poll, so one runs however often Init runs. Any arena timer end runs Init again.
// A card's play or aliens button opens its screen and destroys this one; so does PlayRandom,
// which opens matchmaking with SearchingRandomMode set.
//
// Template "ChooseModeScreen": "OpenUniverse" ("ActivePlayers", "PlayButton" with
// "AliensReadyText" and "AliensNotReadyText"), "BattleArena" (the same, and "League",
// "ArenaConditions", "StartsIn" (hidden), "CheckAliensButton"), "PlayRandomButton", "BackButton".

#include <string>

#include "core/common/IAPICallback.h"
#include "core/screens/BaseScreen.h"
#include "engine/Event.h"
#include "engine/Ref.h"
#include "menu/Mode.h"

namespace vxc {

class ChooseModeScreen : public BaseScreen, public IAPICallback {
public:
    static constexpr char TEMPLATE_NAME[] = "ChooseModeScreen";
    static constexpr char NOT_AVAILABLE[] = "N/A";
    static constexpr char POLL_INVOCABLE[] = "GetActivePlayers";
    static constexpr double POLL_PERIOD_SECONDS = 5.0;

    void SetModes(Mode* openUniverseMode, BattleArenaMode* battleArenasMode);

    void Init();
    void PlayRandom();

    // The player-count request's outcome.
    void OnSuccess() override;
    void OnError(const std::string& errorMessage) override;

    static void RegisterTemplate();

protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void GetActivePlayers();

    engine::Ref<Mode> _openUniverseMode;
    engine::Ref<BattleArenaMode> _battleArenasMode;
    bool _arenaHidden = false;
    engine::Subscription _arenaTimerEnded;
    engine::Subscription _openUniversePlay;
    engine::Subscription _arenaPlay;
    engine::Subscription _checkAliens;
};

}  // namespace vxc
