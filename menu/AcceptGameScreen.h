#pragma once
// AcceptGameScreen (GameScreenType AcceptGame): the paired player accepts the match within the
// server's accept time-out.
//
// At start: the lobby music stops, the match music and the match-found sound play, the countdown
// "({0}s)" runs in real time with a tick sound per second, the background shows the mode. Accept
// sends the acceptance (its button off while it runs; on success the label shows the accepted
// text, on an error the button works again and the Error popup shows the text).
//
// Without the server's time variables (none stored and none to fetch) the countdown runs from
// FALLBACK_ACCEPT_TIMEOUT_SECONDS, so the player always has a way on: the failure path below
// asks the server how the match ended.
//
// It routes on the state each snapshot shows: a pick state or Ready opens the local side's pick
// or waiting screen and destroys this one; a turn state switches to the combat scene;
// Default_Loss, like the countdown's end, starts the failure path, which runs once. The match
// has ended: the countdown stops at "(0s)" and the accept button is off for good. The path stops
// listening to the record, nudges the server past the acceptance (forward request
// "waiting_accept"; an error shows the Error popup), fetches the match result (an error opens the
// main menu with the Error popup and destroys this screen), stops the document listener,
// forgets the stored waiting list and mode, and opens ExitCombatPopup under the screen's parent,
// whose close button also closes this screen (the canvas then opens the mode choice).
//
// Template "AcceptGameScreen": "Background", "TimerText", "AcceptButton" (label "Label").

#include <memory>
#include <string>

#include "core/common/IAPICallback.h"
#include "core/match/MatchData.h"
#include "core/screens/BaseScreen.h"
#include "engine/Event.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace vxc {

class AcceptGameScreen : public BaseScreen, public IAPICallback {
public:
    static constexpr char TEMPLATE_NAME[] = "AcceptGameScreen";
    static constexpr char TIMER_FORMAT[] = "({0}s)";
    static constexpr char DEFAULT_ACCEPTED_TEXT[] = "ACCEPTED";
    // Well past the acceptance window a server sets, so it ends none early.
    static constexpr int FALLBACK_ACCEPT_TIMEOUT_SECONDS = 60;

    struct Widgets {
        engine::Image* background = nullptr;
        engine::Text* timerText = nullptr;
        engine::Button* acceptBtn = nullptr;
        engine::Text* acceptTextField = nullptr;
    };
    void SetWidgets(const Widgets& widgets);
    void SetBackgrounds(std::string openUniverse, std::string battleArena) {
        _openUniverse = std::move(openUniverse);
        _battleArena = std::move(battleArena);
    }
    void SetAcceptedText(std::string text) { _acceptedText = std::move(text); }
    void SetExitCombatPopupTemplate(std::string name) { _exitCombatPopup = std::move(name); }

    void OnClick_Accept();
    void OnMatchDataChanged(const std::shared_ptr<MatchData>& data);
    bool FailedMatch() const { return _failedMatch; }

    void OnSuccess() override {}
    void OnError(const std::string& errorMessage) override;

    static void RegisterTemplate();

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Routine StartCountdown();
    engine::Routine Accept();
    engine::Routine FailurePath();
    void StartFailurePath();

    engine::Ref<engine::Image> _background;
    std::string _openUniverse = "accept_open_universe";
    std::string _battleArena = "accept_battle_arena";
    engine::Ref<engine::Text> _timerText;
    std::string _exitCombatPopup = "ExitCombatPopup";
    engine::Ref<engine::Button> _acceptBtn;
    engine::Ref<engine::Text> _acceptTextField;
    std::string _acceptedText = DEFAULT_ACCEPTED_TEXT;
    bool _failedMatch = false;
    bool _countdownStarted = false;
    engine::RoutineHandle _startCountdownCo;
    engine::Subscription _matchDataChanged;
};

}  // namespace vxc
