#pragma once
// MatchFlow: what the screens of the road into a match (mode choice, arena entry, acceptance,
// pick, waiting) share: the live records they read, the forward request's state text, the
// routing by the state a snapshot shows, and the player-count format.
//
// Screens route on the state they find, not only on the transition they wait for: the document
// listener may coalesce snapshots, so a screen waiting for one state can first see a later one.

#include <memory>
#include <string>
#include <vector>

#include "client/api/APIManager.h"
#include "core/gamedata/BattleArenasData.h"
#include "core/gamedata/TimeData.h"
#include "core/match/MatchData.h"
#include "core/match/MatchState.h"
#include "core/records/OwnedAlien.h"
#include "core/screens/GameScreenType.h"
#include "engine/Task.h"

namespace vxc {

class MatchFlow final {
public:
    MatchFlow() = delete;

    static std::shared_ptr<MatchData> LiveMatch();
    // Whether the signed-in player's side of the live match has picked its alien.
    static bool LocalSidePicked();
    static std::string MatchUid();
    // The arena flag of the live search mode (false without one).
    static bool BattleArenaMode();
    static std::shared_ptr<BattleArenasData> Arenas();
    // The player's owned aliens, and those that may fight now (IsHealthy "true", InMatch "false").
    static std::vector<OwnedAlien> OwnedAliens();
    static std::vector<OwnedAlien> EligibleAliens();
    static bool IsEligible(const OwnedAlien& alien);
    static int MaxAliens();

    // The state as the forward request carries it: the member name in lower case
    // ("waiting_accept").
    static std::string FwdState(MatchState state);

    // The turn states of a running match: the combat scene shows them.
    static bool IsCombatState(MatchState state);
    // The pick or waiting screen the state leaves the local side on: the side that picks now and
    // has not picked picks (EquippingOne for the challenger, EquippingTwo for the opponent); any
    // other side of a pick state, or Ready, waits. None for every other state.
    static GameScreenType PickStepScreen(const MatchData& match);

    // A side's alien (challenger or opponent): none while its key is empty; the record's fetched
    // alien when it has a key; else fetched (errors to the Error popup) and, when it has a key,
    // published on the live record with SetMatchData.
    static engine::Task<std::shared_ptr<OwnedAlien>> SideAlien(bool challenger);

    // The server's time variables: the stored record, else fetched (errors logged only); null when
    // neither gives one. A missing record never stands for a time-out of 0: that would forfeit the
    // acceptance or surrender the pick for the player.
    static engine::Task<std::shared_ptr<TimeData>> TimeVariables();

    // A whole number with a dot between groups of three digits (12345 -> "12.345"), whatever the
    // process locale.
    static std::string GroupedCount(long long count);
};

}  // namespace vxc
