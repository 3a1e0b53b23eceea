#pragma once
// A price that grows with the minutes of waiting it covers (alien revive, egg hatch time): the
// PriceResponse keys, then "minutes", "unit_amount" (price of one minute) and
// "mobile_unit_amount" (the same in coins).

#include <tuple>

#include "client/records/PriceResponse.h"
#include "platform/json/Field.h"

namespace vxc {

struct DynamicTimePriceResponse : PriceResponse {
    float Minutes = 0;
    float UnitAmount = 0;
    float MobileUnitAmount = 0;

    static constexpr auto Fields() {
        using namespace platform::json;
        return std::tuple_cat(
            PriceResponse::Fields(),
            std::tuple{Field("minutes", &DynamicTimePriceResponse::Minutes),
                       Field("unit_amount", &DynamicTimePriceResponse::UnitAmount),
                       Field("mobile_unit_amount", &DynamicTimePriceResponse::MobileUnitAmount)});
    }
};

}  // namespace vxc
