#pragma once
// An emote the player owns or can unlock, with its place in the player's emote bar. Written as
// the base's keys, then its own; null reads as no value.

#include <optional>
#include <string>
#include <tuple>

#include "core/records/CollectibleDataBase.h"
#include "platform/json/Field.h"

namespace vxc {

struct EmoteCollectibleData : CollectibleDataBase {
    std::string Uid;
    std::optional<bool> Unlocked;
    std::optional<bool> Selected;
    std::optional<int> UserOrder;

    static constexpr auto Fields() {
        using namespace platform::json;
        return std::tuple_cat(CollectibleDataBase::Fields(),
                              std::tuple{Field("uid", &EmoteCollectibleData::Uid),
                                         Field("unlocked", &EmoteCollectibleData::Unlocked),
                                         Field("selected", &EmoteCollectibleData::Selected),
                                         Field("user_order", &EmoteCollectibleData::UserOrder)});
    }
};

}  // namespace vxc
