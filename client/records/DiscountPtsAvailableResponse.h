#pragma once
// The staking points available at a wallet address: {"points":120.0}.

#include <tuple>

#include "platform/json/Field.h"

namespace vxc {

struct DiscountPtsAvailableResponse {
    double Points = 0;

    static constexpr auto Fields() {
        using namespace platform::json;
        return std::tuple{Field("points", &DiscountPtsAvailableResponse::Points)};
    }
};

}  // namespace vxc
