#pragma once
// One reward band of an arena's leaderboard: what the places from PlaceFrom to PlaceTo win.
// Plain data, constructed empty; a missing key keeps the member's value.

#include <string>
#include <tuple>

#include "platform/json/Field.h"

namespace vxc {

struct BattleArenaLeaderboardRewards {
    std::string Tier;
    int RandomEggsCount = 0;
    int RandomEggsBetterCount = 0;
    int Points = 0;
    int XP = 0;
    std::string PlaceFrom;
    std::string PlaceTo;

    static constexpr auto Fields() {
        using namespace platform::json;
        return std::tuple{
            Field("tier", &BattleArenaLeaderboardRewards::Tier),
            Field("random_eggs_count", &BattleArenaLeaderboardRewards::RandomEggsCount),
            Field("random_eggs_better_count", &BattleArenaLeaderboardRewards::RandomEggsBetterCount),
            Field("points", &BattleArenaLeaderboardRewards::Points),
            Field("xp", &BattleArenaLeaderboardRewards::XP),
            Field("place_from", &BattleArenaLeaderboardRewards::PlaceFrom),
            Field("place_to", &BattleArenaLeaderboardRewards::PlaceTo)};
    }
};

}  // namespace vxc
