#pragma once
// One of the player's active discounts; screens find an item's discount by ItemUid.
// created_at is an ISO 8601 date-time text.

#include <string>
#include <tuple>

#include "platform/json/Field.h"

namespace vxc {

struct ActiveDiscountItem {
    std::string ItemUid;
    std::string ItemTitle;
    int ItemPrice = 0;
    int InvestedPoints = 0;
    int DiscountPercentage = 0;
    platform::json::TimePoint CreatedAt{};

    static constexpr auto Fields() {
        using namespace platform::json;
        return std::tuple{Field("item_uid", &ActiveDiscountItem::ItemUid),
                          Field("item_title", &ActiveDiscountItem::ItemTitle),
                          Field("item_price", &ActiveDiscountItem::ItemPrice),
                          Field("invested_points", &ActiveDiscountItem::InvestedPoints),
                          Field("discount_percentage", &ActiveDiscountItem::DiscountPercentage),
                          Field("created_at", &ActiveDiscountItem::CreatedAt)};
    }
};

}  // namespace vxc
