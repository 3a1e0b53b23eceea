#pragma once
// The body that asks the price of a shop item after committing wallet points:
// {"uid":"s1","points":5.0}; an absent uid is written as null.

#include <optional>
#include <string>
#include <tuple>

#include "platform/json/Field.h"

namespace vxc {

struct DiscountEstimateRequest {
    std::optional<std::string> Uid;
    double Points = 0;

    static constexpr auto Fields() {
        using namespace platform::json;
        return std::tuple{Field("uid", &DiscountEstimateRequest::Uid),
                          Field("points", &DiscountEstimateRequest::Points)};
    }
};

}  // namespace vxc
