#pragma once
// A shop item granted to the player, with when it was granted and when the player acknowledged
// it (none until then). Date-times travel as ISO 8601 texts.

#include <optional>
#include <string>
#include <tuple>

#include "core/gamedata/ShopItem.h"
#include "platform/json/Field.h"

namespace vxc {

struct ShopReward {
    std::string Uid;
    vxc::ShopItem ShopItem;
    std::optional<platform::json::TimePoint> AckedAt;
    platform::json::TimePoint CreatedAt{};

    static constexpr auto Fields() {
        using namespace platform::json;
        return std::tuple{Field("uid", &ShopReward::Uid), Field("shop_item", &ShopReward::ShopItem),
                          Field("acked_at", &ShopReward::AckedAt),
                          Field("created_at", &ShopReward::CreatedAt)};
    }
};

}  // namespace vxc
