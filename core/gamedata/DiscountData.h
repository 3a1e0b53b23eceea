#pragma once
// A discount the player applied to a shop item since the application started.

#include <string>
#include <utility>

namespace vxc {

struct DiscountData {
    DiscountData(std::string shopItemId, float discountedPrice, double discountAmount)
        : ShopItemId(std::move(shopItemId)),
          DiscountedPrice(discountedPrice),
          DiscountAmount(discountAmount) {}

    std::string ShopItemId;
    float DiscountedPrice;
    double DiscountAmount;
};

}  // namespace vxc
