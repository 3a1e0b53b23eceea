#pragma once
// A price as the game server quotes it: {"price":1.5,"price_string":"1.50","mobile_price":30.0}.
// A missing key keeps the member's default (0, none). The store platforms also make one for
// prices that need no request.

#include <optional>
#include <string>
#include <tuple>

#include "platform/json/Field.h"

namespace vxc {

struct PriceResponse {
    float Price = 0;
    std::optional<std::string> PriceString;
    // The price in coins that the mobile build shows.
    float MobilePrice = 0;

    static constexpr auto Fields() {
        using namespace platform::json;
        return std::tuple{Field("price", &PriceResponse::Price),
                          Field("price_string", &PriceResponse::PriceString),
                          Field("mobile_price", &PriceResponse::MobilePrice)};
    }
};

}  // namespace vxc
