#pragma once
// The body of the mobile discount estimate and creation: {"coins":3.0,"shop_item_uid":"s1"};
// an absent uid is written as null.

#include <optional>
#include <string>
#include <tuple>

#include "platform/json/Field.h"

namespace vxc {

struct MobileDiscountEstimateRequest {
    // The points to commit.
    double Coins = 0;
    std::optional<std::string> Uid;

    static constexpr auto Fields() {
        using namespace platform::json;
        return std::tuple{Field("coins", &MobileDiscountEstimateRequest::Coins),
                          Field("shop_item_uid", &MobileDiscountEstimateRequest::Uid)};
    }
};

}  // namespace vxc
