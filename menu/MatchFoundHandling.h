#pragma once
// MatchFoundHandling: what the matchmaking screen and the main menu's ongoing-match checker do
// once the server names a match for the player, written once; each host says how it acts on
// each outcome (MatchFoundHost).
//
// HandleMatchFound(host), a routine on the host's component:
// 1. Unless the player is staff, the maintenance information is requested (errors to the host's
//    OnError) and awaited.
// 2. While the live match record's state is None, the match document is read once (collection
//    "matches", the waiting list's match id) and the routine waits, once per frame, until a state
//    arrives or host.FirstDocumentWaitSeconds() of game time passed (0.5 s unless the host says).
// 3. host.OnMatchFoundBegin().
// 4. A finished match (IsMatchOver): the stored waiting list and search mode are deleted and
//    host.OnMatchOver() runs.
// 5. Waiting_Accept: host.Route(Accept, AcceptGame).
// 6. A state still None: the match cannot be read: host.OnMatchUnreadable().
// 7. Otherwise both picked aliens are fetched (challenger first; empty uids skipped; a null one is
//    logged as host.AlienNullWarning()), the record is published again with them (SetMatchData),
//    and the host is routed by state and side (Route):
//      Opponent_Choose: the challenger waits (WaitingForOpponent), the opponent picks (EquippingTwo);
//      Challenger_Choose: the challenger picks (EquippingOne), the opponent waits;
//      Ready: both wait; any other state: the combat scene.
//
// LookForActiveMatch(host, battleArenas, found): a search request for that mode (the host's
// callbacks); no match: a stop request and *found = false; a match: HandleMatchFound, then
// BattleArenaMode := battleArenas and *found = true.

#include <memory>
#include <string>

#include "core/match/MatchState.h"
#include "core/screens/GameScreenType.h"
#include "engine/Component.h"
#include "engine/Routine.h"

namespace vxc {

class MatchFoundHost {
public:
    enum class RouteKind { Accept, Pick, Waiting, Combat };

    virtual ~MatchFoundHost() = default;
    // The component the routines run on.
    virtual engine::Component& Host() = 0;
    virtual void OnSuccess() {}
    virtual void OnError(const std::string& errorMessage) = 0;
    virtual bool IsStaffAccount() = 0;
    virtual void OnMatchFoundBegin() {}
    // How long the first match document may take before the match counts as unreadable.
    virtual double FirstDocumentWaitSeconds() const;
    virtual void OnMatchOver() = 0;
    virtual void OnMatchUnreadable() = 0;
    // The screen to open (None for Combat).
    virtual void Route(RouteKind kind, GameScreenType screen) = 0;
    virtual const char* AlienNullWarning() const = 0;
};

class MatchFoundHandling final {
public:
    MatchFoundHandling() = delete;

    static constexpr double FIRST_DOCUMENT_WAIT_SECONDS = 0.5;
    static constexpr char MATCH_UNREADABLE[] = "Your match could not be loaded. Please try again.";

    static bool IsMatchOver(MatchState state);
    static engine::Routine HandleMatchFound(MatchFoundHost& host);
    static engine::Routine LookForActiveMatch(MatchFoundHost& host, bool battleArenas,
                                              std::shared_ptr<bool> found);
};

}  // namespace vxc
