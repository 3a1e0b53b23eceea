#pragma once
// One section of the shop (the shop fetch returns a list of them). Plain data, constructed
// empty; a missing key keeps the member's value.

#include <tuple>
#include <vector>

#include "core/gamedata/ShopItem.h"
#include "platform/json/Field.h"

namespace vxc {

struct ShopRaritySection {
    int XP = 0;
    std::vector<ShopItem> Items;

    static constexpr auto Fields() {
        using namespace platform::json;
        return std::tuple{Field("xp", &ShopRaritySection::XP), Field("items", &ShopRaritySection::Items)};
    }
};

}  // namespace vxc
