/*
 * Gathers the arena backgrounds of one category from the three groups into a list of copies, so
 * changing the result leaves the record alone.
 */
#include "core/records/ArenaCollectiblesData.h"

namespace vxc {

std::vector<ArenaCollectibleData> ArenaCollectiblesData::GetRelevantData(
    ArenaCollectibleCategory category) const {
    std::vector<ArenaCollectibleData> relevant;
    for (const auto* group : {&Profiles, &OpenUniverse, &BattleArenas}) {
        if (!group->has_value()) continue;
        // The first star follows the pointer, the second opens the optional, which is why the
        // empty group had to be skipped above.
        for (const ArenaCollectibleData& entry : **group) {
            if (entry.Category == category) relevant.push_back(entry);
        }
    }
    return relevant;
}

}  // namespace vxc
