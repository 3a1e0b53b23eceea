#include "core/gamedata/BattleArenaRewards.h"

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <limits>

namespace vxc {

namespace {

// The counts come from the server: sum wide and saturate, so a hostile reply cannot overflow.
int Sum(std::initializer_list<int> counts) {
    std::int64_t total = 0;
    for (int count : counts) total += count;
    return static_cast<int>(
        std::clamp<std::int64_t>(total, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

}  // namespace

int BattleArenaRewards::RandomEggsCount() const {
    return Sum({EggsCommonCount, EggsUncommonCount, EggsRareCount, EggsEpicCount, EggsLegendaryCount,
                EggsMythicalCount});
}

int BattleArenaRewards::RandomEggsBetterCount() const {
    return Sum({EggsBetterCommonCount, EggsBetterUncommonCount, EggsBetterRareCount, EggsBetterEpicCount,
                EggsBetterLegendaryCount, EggsBetterMythicalCount});
}

}  // namespace vxc
