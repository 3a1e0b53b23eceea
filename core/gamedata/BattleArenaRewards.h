#pragma once
// An arena reward granted to the player: eggs by rarity (plain and "better" ones), points and
// XP. The arena-reward fetch returns a list of them. Plain data, constructed empty; a missing key
// keeps the member's value.

#include <string>
#include <tuple>

#include "platform/json/Field.h"

namespace vxc {

struct BattleArenaRewards {
    std::string UID;
    std::string Tier;
    int EggsCommonCount = 0;
    int EggsUncommonCount = 0;
    int EggsRareCount = 0;
    int EggsEpicCount = 0;
    int EggsLegendaryCount = 0;
    int EggsMythicalCount = 0;
    int EggsBetterCommonCount = 0;
    int EggsBetterUncommonCount = 0;
    int EggsBetterRareCount = 0;
    int EggsBetterEpicCount = 0;
    int EggsBetterLegendaryCount = 0;
    int EggsBetterMythicalCount = 0;
    int Points = 0;
    int XP = 0;

    // The plain eggs of the six rarities, common to mythical.
    int RandomEggsCount() const;
    // The "better" eggs of the six rarities.
    int RandomEggsBetterCount() const;

    static constexpr auto Fields() {
        using namespace platform::json;
        return std::tuple{Field("uid", &BattleArenaRewards::UID),
                          Field("tier", &BattleArenaRewards::Tier),
                          Field("eggs_common", &BattleArenaRewards::EggsCommonCount),
                          Field("eggs_uncommon", &BattleArenaRewards::EggsUncommonCount),
                          Field("eggs_rare", &BattleArenaRewards::EggsRareCount),
                          Field("eggs_epic", &BattleArenaRewards::EggsEpicCount),
                          Field("eggs_legendary", &BattleArenaRewards::EggsLegendaryCount),
                          Field("eggs_mythical", &BattleArenaRewards::EggsMythicalCount),
                          Field("eggs_better_common", &BattleArenaRewards::EggsBetterCommonCount),
                          Field("eggs_better_uncommon", &BattleArenaRewards::EggsBetterUncommonCount),
                          Field("eggs_better_rare", &BattleArenaRewards::EggsBetterRareCount),
                          Field("eggs_better_epic", &BattleArenaRewards::EggsBetterEpicCount),
                          Field("eggs_better_legendary", &BattleArenaRewards::EggsBetterLegendaryCount),
                          Field("eggs_better_mythical", &BattleArenaRewards::EggsBetterMythicalCount),
                          Field("points", &BattleArenaRewards::Points),
                          Field("xp", &BattleArenaRewards::XP)};
    }
};

}  // namespace vxc
