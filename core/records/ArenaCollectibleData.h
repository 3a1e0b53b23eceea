#pragma once
// An arena background the player owns or can unlock. Written as the base's keys, then its own.

#include <optional>
#include <string>
#include <tuple>

#include "core/records/ArenaCollectibleCategory.h"
#include "core/records/CollectibleDataBase.h"
#include "platform/json/Field.h"

namespace vxc {

struct ArenaCollectibleData : CollectibleDataBase {
    std::string Uid;
    ArenaCollectibleCategory Category = ArenaCollectibleCategory::None;
    bool Unlocked = false;
    std::optional<bool> Selected;

    static constexpr auto Fields() {
        using namespace platform::json;
        return std::tuple_cat(CollectibleDataBase::Fields(),
                              std::tuple{Field("uid", &ArenaCollectibleData::Uid),
                                         Field("category", &ArenaCollectibleData::Category, EnumRule::Camel),
                                         Field("unlocked", &ArenaCollectibleData::Unlocked),
                                         Field("selected", &ArenaCollectibleData::Selected)});
    }
};

}  // namespace vxc
