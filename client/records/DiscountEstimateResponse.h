#pragma once
// A shop item's price after the committed points: {"amount":12.5}.

#include <tuple>

#include "platform/json/Field.h"

namespace vxc {

struct DiscountEstimateResponse {
    double Amount = 0;

    static constexpr auto Fields() {
        using namespace platform::json;
        return std::tuple{Field("amount", &DiscountEstimateResponse::Amount)};
    }
};

}  // namespace vxc
