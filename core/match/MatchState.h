#pragma once
// The phase of a match, as the match document's "state" names it. The numbers are fixed: the
// server and the forward requests use them. In JSON a state is its member name, read without
// regard to letter case or as its number; a text that names no member fails the read.

#include <cstdint>

#include "platform/json/EnumTable.h"

namespace vxc {

enum class MatchState : std::int32_t {
    None = 0,
    Opponent_Choose = 1,
    Challenger_Choose = 2,
    Opponent_Choose_Attack = 3,
    Challenger_Choose_Attack = 4,
    Opponent_Attack = 5,
    Challenger_Attack = 6,
    Opponent_Won = 7,
    Challenger_Won = 8,
    Choose_Boon = 9,
    Ready = 10,
    Default_Loss = 11,
    Challenger_Surrender = 12,
    Opponent_Surrender = 13,
    Waiting_Accept = 14,
};

constexpr auto EnumMembers(MatchState) {
    using enum MatchState;
    return platform::json::EnumTable<MatchState>({
        {None, "None"},
        {Opponent_Choose, "Opponent_Choose"},
        {Challenger_Choose, "Challenger_Choose"},
        {Opponent_Choose_Attack, "Opponent_Choose_Attack"},
        {Challenger_Choose_Attack, "Challenger_Choose_Attack"},
        {Opponent_Attack, "Opponent_Attack"},
        {Challenger_Attack, "Challenger_Attack"},
        {Opponent_Won, "Opponent_Won"},
        {Challenger_Won, "Challenger_Won"},
        {Choose_Boon, "Choose_Boon"},
        {Ready, "Ready"},
        {Default_Loss, "Default_Loss"},
        {Challenger_Surrender, "Challenger_Surrender"},
        {Opponent_Surrender, "Opponent_Surrender"},
        {Waiting_Accept, "Waiting_Accept"},
    });
}

}  // namespace vxc
