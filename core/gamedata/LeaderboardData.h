#pragma once
// A leaderboard page with the player's own place. GameData holds two: the general leaderboard
// and the battle-arena one; each fetch replaces its record. Plain data, constructed empty; a
// missing key keeps the member's value.

#include <optional>
#include <tuple>

#include "core/gamedata/LeaderboardPaginator.h"
#include "platform/json/Field.h"

namespace vxc {

struct LeaderboardData {
    // The player's own rank and score; none when the player has no place on this board.
    std::optional<int> Rank;
    std::optional<int> Score;
    LeaderboardPaginator Paginator;

    static constexpr auto Fields() {
        using namespace platform::json;
        return std::tuple{Field("rank", &LeaderboardData::Rank), Field("score", &LeaderboardData::Score),
                          Field("paginator", &LeaderboardData::Paginator)};
    }
};

}  // namespace vxc
