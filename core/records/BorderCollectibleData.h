#pragma once
// A profile border the player owns or can unlock. Written as the base's keys, then its own.

#include <optional>
#include <string>
#include <tuple>

#include "core/records/CollectibleDataBase.h"
#include "platform/json/Field.h"

namespace vxc {

struct BorderCollectibleData : CollectibleDataBase {
    std::string Uid;
    bool Unlocked = false;
    std::optional<bool> Selected;

    static constexpr auto Fields() {
        using namespace platform::json;
        return std::tuple_cat(CollectibleDataBase::Fields(),
                              std::tuple{Field("uid", &BorderCollectibleData::Uid),
                                         Field("unlocked", &BorderCollectibleData::Unlocked),
                                         Field("selected", &BorderCollectibleData::Selected)});
    }
};

}  // namespace vxc
