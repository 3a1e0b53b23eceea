#pragma once
// WaitingForOpponentScreen (GameScreenType WaitingForOpponent): shown while the other side picks
// and for the ten seconds before the match. It names both players (player one is always the
// challenger), lists the daily tasks but the last (the list-completion task), loads the bet and
// user details in the background, shows each side's alien once known, and nudges the server
// (forward request with the state current then) when the other side's pick time has passed.
//
// Page set-up, by whether the local side had picked when the screen started: picked, the
// challenger's alien shows, then once the match is Ready the opponent's, and the match-start
// countdown "MATCH STARTING IN: {i}s" runs 10 s of real time with the betting panel; at its end,
// unless a surrender was seen, an undecided local bet (no document value and no choice of the
// player's own) is declined and the combat scene loads. Not picked, the screen waits until the
// state puts the local side on a pick screen, opens it and goes. Routing follows the state found:
// a turn state switches to combat at once.
//
// A surrender state (either side) makes the screen fetch the result (an error: main menu, Error
// popup, screen destroyed); the surrender result closes the screen and opens the match result
// popup under its parent. Surrender sends the player's surrender (button off meanwhile; success
// stops the countdown; an error makes the button usable again with the Error popup).
//
// Template "WaitingForOpponentScreen": "WaitingText", "MatchStartingText" (hidden), "VsText",
// "Betting" (hidden; BettingController), "PlayerOneSlot", "PlayerTwoSlot" (MatchmakingAlienSlot),
// "PlayerOneName", "PlayerTwoName", "PlayerOneState", "PlayerTwoState", "SurrenderButton",
// "Tasks" (rows "Task0"...: "TaskName", "TaskCompletion", "TaskReward", "CompletedImage").

#include <memory>
#include <optional>
#include <string>

#include "core/assets/Sprite.h"
#include "core/match/MatchData.h"
#include "core/records/MatchResultData.h"
#include "core/screens/BaseScreen.h"
#include "engine/Event.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "menu/BettingController.h"
#include "menu/MatchmakingAlienSlot.h"

namespace vxc {

class WaitingForOpponentScreen : public BaseScreen {
public:
    static constexpr char TEMPLATE_NAME[] = "WaitingForOpponentScreen";
    static constexpr int WAITING_TIME_BEFORE_MATCH = 10;
    static constexpr char MATCH_STARTING_TEXT[] = "MATCH STARTING IN: ";
    static constexpr char READY_TEXT[] = "READY";

    struct Widgets {
        engine::Text* waitingForOpponentText = nullptr;
        engine::Text* matchStartingText = nullptr;
        engine::Text* vsText = nullptr;
        BettingController* bettingController = nullptr;
        MatchmakingAlienSlot* playerOneAlienSlot = nullptr;
        MatchmakingAlienSlot* playerTwoAlienSlot = nullptr;
        engine::Text* playerOneName = nullptr;
        engine::Text* playerTwoName = nullptr;
        engine::Text* playerOneState = nullptr;
        engine::Text* playerTwoState = nullptr;
        engine::Button* surrenderButton = nullptr;
        engine::GameObject* spawnTransform = nullptr;
    };
    void SetWidgets(const Widgets& widgets);
    void SetOccupiedSprite(std::optional<Sprite> sprite) { _occupiedSprite = std::move(sprite); }

    void Surrender();
    void OnMatchDataChanged(const std::shared_ptr<MatchData>& data);
    void OnMatchResultDataChanged(const std::shared_ptr<MatchResultData>& data);
    bool PlayerSurrendered() const { return _playerSurrendered; }

    static void RegisterTemplate();

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Routine PageSetUp(bool alreadyPicked);
    engine::Routine PickedPage();
    engine::Routine LoadBets();
    engine::Routine SlotSetUp(bool challenger);
    engine::Routine PrepareForMatchStart();
    engine::Routine OpponentPickTimeout();
    engine::Routine FetchResult();
    void SetUpTasks();
    void GoToCombat();

    engine::Ref<engine::Text> _waitingForOpponentText;
    engine::Ref<engine::Text> _matchStartingText;
    engine::Ref<engine::Text> _vsText;
    engine::Ref<BettingController> _bettingController;
    engine::Ref<MatchmakingAlienSlot> _playerOneAlienSlot;
    engine::Ref<MatchmakingAlienSlot> _playerTwoAlienSlot;
    engine::Ref<engine::Text> _playerOneName;
    engine::Ref<engine::Text> _playerTwoName;
    engine::Ref<engine::Text> _playerOneState;
    engine::Ref<engine::Text> _playerTwoState;
    engine::Ref<engine::Button> _surrenderButton;
    engine::Ref<engine::GameObject> _spawnTransform;
    std::optional<Sprite> _occupiedSprite = Sprite{"occupied_slot"};
    bool _playerSurrendered = false;
    bool _leaving = false;
    engine::RoutineHandle _prepareForMatchStart;
    engine::Subscription _matchDataChanged;
    engine::Subscription _matchResultDataChanged;
};

}  // namespace vxc
