#pragma once
// The price of a hatch-chance boost: the PriceResponse keys, then "max_steps", the highest
// number of chance steps on offer.

#include <tuple>

#include "client/records/PriceResponse.h"
#include "platform/json/Field.h"

namespace vxc {

struct EggChancePriceResponse : PriceResponse {
    int MaxSteps = 0;

    static constexpr auto Fields() {
        using namespace platform::json;
        return std::tuple_cat(PriceResponse::Fields(),
                              std::tuple{Field("max_steps", &EggChancePriceResponse::MaxSteps)});
    }
};

}  // namespace vxc
