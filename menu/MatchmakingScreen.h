#pragma once
// MatchmakingScreen (vxc::GameScreenType Matchmaking): looks for a match while it is open.
//
// At start: the lobby music; the player's waiting-list document is removed; the search routine
// starts; the background shows the chosen mode (unless random play).
// Search: a match the server still runs is reconnected (battle arena first, then the open
// universe, with MatchFoundHandling). Otherwise the mode copy taken at the start becomes the live
// search mode and is stored under "BattleArenaModeData", random play decides the mode (below), and
// the search request is posted every _timeBetweenCalls (3 s) of game time until a match is routed:
// routing sets the found-match flag, which ends the loop; so do the close button, the too-long
// popup, the screen's destruction and sign-out. A finished match found this way does not end it,
// nor does a match whose document does not come within FIRST_DOCUMENT_WAIT_SECONDS (the Error
// popup says so, once per screen); either way the next search waits its pause. Every routing
// leaves this screen (its object is destroyed), so a later Play opens a new search.
// Random play: the search the server holds is stopped, the queue sizes fetched (A battle arena,
// O open universe), E = the player's aliens eligible in any arena; the first rule that holds:
// E > 0 and A odd: arena; O odd: open universe; E = 0: open universe; A = O: a coin toss
// (RandomBit); else arena exactly when A < O.
// Close: the search stops at once (a match found meanwhile is routed nowhere), then the stop
// request; a failed or refused stop, or a waiting-list error, keeps the screen with its button
// usable again; otherwise the screen closes and the lobby music stops.
// Errors: "too_long_in_queue" stops the search and opens the too-long popup; any other text shows
// the Error popup and the search goes on.
//
// Template "MatchmakingScreen": "Background", "CloseButton"; the too-long popup is created under
// the screen.

#include <functional>
#include <memory>
#include <string>

#include "core/match/BattleArenaModeData.h"
#include "core/screens/BaseScreen.h"
#include "engine/Event.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/Task.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "menu/MatchFoundHandling.h"
#include "menu/StaffCheck.h"

namespace vxc {

class MatchmakingScreen : public BaseScreen, public MatchFoundHost {
public:
    static constexpr char TEMPLATE_NAME[] = "MatchmakingScreen";
    static constexpr char TOO_LONG_IN_QUEUE[] = "too_long_in_queue";
    static constexpr char LOG_ALIEN_NULL[] = "MatchmakingScreen Get Alien Data Null.";
    static constexpr float DEFAULT_TIME_BETWEEN_CALLS = 3.0f;
    // The server named the match: its document is on its way, so it is waited for longer than
    // the re-entry check does (a search posted meanwhile would start its listener anew).
    static constexpr double FIRST_DOCUMENT_WAIT_SECONDS = 10.0;

    // The coin toss of random play: 0 or 1, uniformly; tests seed it.
    static inline std::function<int()> RandomBit;

    // Set by the opener after opening the screen and before it starts.
    bool SearchingRandomMode = false;

    void SetWidgets(engine::Image* background, engine::Button* closeButton);
    void SetBackgrounds(std::string openUniverse, std::string battleArena) {
        _openUniverse = std::move(openUniverse);
        _battleArena = std::move(battleArena);
    }
    void SetTooLongInQueuePopupTemplate(std::string name) { _tooLongInQueuePopup = std::move(name); }
    void SetTimeBetweenCalls(float seconds) { _timeBetweenCalls = seconds; }
    StaffCheck& Staff() { return _staff; }

    engine::Task<void> Close();
    bool FoundMatch() const { return _foundMatch; }

    // The mode rule of random play (see the top of this file).
    static bool DecideBattleArenaMode(int playersBattleArena, int playersOpenUniverse, int eligibleAliens,
                                      const std::function<int()>& randomBit);

    // MatchFoundHost.
    engine::Component& Host() override { return *this; }
    void OnError(const std::string& errorMessage) override;
    bool IsStaffAccount() override { return _staff.IsStaffAccount(); }
    double FirstDocumentWaitSeconds() const override { return FIRST_DOCUMENT_WAIT_SECONDS; }
    void OnMatchOver() override {}
    void OnMatchUnreadable() override;
    void Route(RouteKind kind, vxc::GameScreenType screen) override;
    const char* AlienNullWarning() const override { return LOG_ALIEN_NULL; }

    static void RegisterTemplate();

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Routine Search();
    engine::Routine Reconnect();
    engine::Routine DecideMode();
    engine::Task<void> StopAfterTooLongInQueue();

    std::string _tooLongInQueuePopup = "TooLongInQueuePopup";
    engine::Ref<engine::Image> _background;
    std::string _openUniverse = "matchmaking_open_universe";
    std::string _battleArena = "matchmaking_battle_arena";
    engine::Ref<engine::Button> _closeButton;
    float _timeBetweenCalls = DEFAULT_TIME_BETWEEN_CALLS;
    StaffCheck _staff;
    bool _waitlistError = false;
    bool _foundMatch = false;
    bool _unreadableShown = false;
    engine::SubscriptionId _waitlistErrorSubscription = 0;
    engine::Subscription _signOut;
};

}  // namespace vxc
