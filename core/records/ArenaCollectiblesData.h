#pragma once
// The player's arena backgrounds, in three groups as the profile fetch returns them. Each group
// may be left out or null (none).

#include <optional>
#include <tuple>
#include <vector>

#include "core/records/ArenaCollectibleCategory.h"
#include "core/records/ArenaCollectibleData.h"
#include "platform/json/Field.h"

namespace vxc {

struct ArenaCollectiblesData {
    std::optional<std::vector<ArenaCollectibleData>> Profiles;
    std::optional<std::vector<ArenaCollectibleData>> OpenUniverse;
    std::optional<std::vector<ArenaCollectibleData>> BattleArenas;

    // A new list of the entries whose Category is `category`: those of Profiles, then
    // OpenUniverse, then BattleArenas, each in its list's order (an entry counts by its own
    // Category, not by its group); a group that is none is skipped.
    std::vector<ArenaCollectibleData> GetRelevantData(ArenaCollectibleCategory category) const;

    static constexpr auto Fields() {
        using namespace platform::json;
        return std::tuple{Field("profiles", &ArenaCollectiblesData::Profiles),
                          Field("open_universe", &ArenaCollectiblesData::OpenUniverse),
                          Field("battle_arenas", &ArenaCollectiblesData::BattleArenas)};
    }
};

}  // namespace vxc
