#pragma once
// OngoingMatchChecker: the main menu's check, once per main-menu set-up, for a match the server
// still runs for the player (a restart, or a return to the menu), re-entering it at its step.
//
// CheckOngoingMatch (a routine the main menu starts on its own object): asks the server for a
// running match (an error whose detail is the server's maintenance list, a JSON array of texts,
// marks maintenance on). None: every
// button on, the play group on unless maintenance is on. A running match: the battle-arena lookup
// first when an arena is listed, then the open universe, each with MatchFoundHandling. When
// neither finds the match, the menu is made usable and a message says so.
//
// As a MatchFoundHost: match music before the state tests; a finished match turns every button
// on; acceptance turns every button on and raises OnAcceptMatch; a pick turns every button on,
// opens the screen and destroys the checker's object; waiting does the same but keeps it; combat
// switches to the combat scene and turns every button on once it has loaded. Errors show the
// Error popup.

#include <functional>
#include <string>

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "menu/MainMenuAudioHandler.h"
#include "menu/MainMenuButtonHandler.h"
#include "menu/MatchFoundHandling.h"
#include "menu/StaffCheck.h"

namespace vxc {

class OngoingMatchChecker : public engine::Component, public MatchFoundHost {
public:
    static constexpr char LOG_ALIEN_NULL[] = "OngoingMatchChecker Get Alien Data Null.";
    static constexpr char MATCH_NOT_FOUND[] = "Your running match could not be found. You can play on.";

    void SetButtonHandler(MainMenuButtonHandler* handler) { _buttonHandler = handler; }
    // Whether a maintenance or update popup keeps the play group off (the main menu's maintenance
    // handler answers); none counts as not blocked.
    void SetPlayBlocked(std::function<bool()> playBlocked) { _playBlocked = std::move(playBlocked); }
    StaffCheck& Staff() { return _staff; }

    // Raised when the match waits for the player's acceptance.
    engine::Event<> OnAcceptMatch;

    engine::Routine CheckOngoingMatch();
    bool MaintenanceIsOn() const { return _maintenanceIsOn; }

    // MatchFoundHost.
    engine::Component& Host() override { return *this; }
    void OnError(const std::string& errorMessage) override;
    bool IsStaffAccount() override { return _staff.IsStaffAccount(); }
    void OnMatchFoundBegin() override { _audioHandler.PlayMatchMusic(); }
    void OnMatchOver() override;
    void OnMatchUnreadable() override;
    void Route(RouteKind kind, GameScreenType screen) override;
    const char* AlienNullWarning() const override { return LOG_ALIEN_NULL; }

protected:
    void OnDestroy() override;

private:
    void EnableMenu();
    engine::Routine Lookups();

    engine::Ref<MainMenuButtonHandler> _buttonHandler;
    StaffCheck _staff;
    bool _maintenanceIsOn = false;
    MainMenuAudioHandler _audioHandler;
    engine::Subscription _combatLoaded;
    std::function<bool()> _playBlocked;
};

}  // namespace vxc
