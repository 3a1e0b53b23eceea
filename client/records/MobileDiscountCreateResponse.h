#pragma once
// The outcome of a mobile discount: {"success":true,"spend_coins":3.0,"discount_id":"d1",
// "discount_percentage":10}. The id is a text here.

#include <string>
#include <tuple>

#include "platform/json/Field.h"

namespace vxc {

struct MobileDiscountCreateResponse {
    bool IsSuccess = false;
    float SpentCoins = 0;
    std::string DiscountID;
    int DiscountPercentage = 0;

    static constexpr auto Fields() {
        using namespace platform::json;
        return std::tuple{Field("success", &MobileDiscountCreateResponse::IsSuccess),
                          Field("spend_coins", &MobileDiscountCreateResponse::SpentCoins),
                          Field("discount_id", &MobileDiscountCreateResponse::DiscountID),
                          Field("discount_percentage", &MobileDiscountCreateResponse::DiscountPercentage)};
    }
};

}  // namespace vxc
