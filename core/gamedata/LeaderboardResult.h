#pragma once
// One row of a leaderboard page. Plain data, constructed empty; a missing key keeps the member's
// value.

#include <string>
#include <tuple>

#include "platform/json/Field.h"

namespace vxc {

struct LeaderboardResult {
    std::string Name;
    int Points = 0;
    // The place, a whole number as text.
    std::string Rank;
    std::string Uid;

    static constexpr auto Fields() {
        using namespace platform::json;
        return std::tuple{Field("name", &LeaderboardResult::Name),
                          Field("points", &LeaderboardResult::Points),
                          Field("rank", &LeaderboardResult::Rank), Field("uid", &LeaderboardResult::Uid)};
    }
};

}  // namespace vxc
