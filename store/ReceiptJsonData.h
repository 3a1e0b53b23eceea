/*
 * Maps the purchase record onto plain members, with Fields pairing each one with its JSON key; the
 * keys repeat the member names letter for letter, so renaming a key breaks the reading.
 */
#pragma once
// The Google Play purchase data inside ReceiptPayload::json; purchaseToken is what the game
// server verifies (a secret: never logged).

#include <cstdint>
#include <string>
#include <tuple>

#include "platform/json/Field.h"

namespace vxc {

struct ReceiptJsonData {
    std::string orderId;
    std::string packageName;
    std::string productId;
    // Google Play counts this in milliseconds since 1970, a value such as 1700000000000, which
    // does not fit in 32 bits.
    std::int64_t purchaseTime = 0;
    std::int32_t purchaseState = 0;
    std::string purchaseToken;
    std::int32_t quantity = 0;
    bool acknowledged = false;

    static constexpr auto Fields() {
        using platform::json::Field;
        using R = ReceiptJsonData;
        return std::tuple{Field("orderId", &R::orderId),
                          Field("packageName", &R::packageName),
                          Field("productId", &R::productId),
                          Field("purchaseTime", &R::purchaseTime),
                          Field("purchaseState", &R::purchaseState),
                          Field("purchaseToken", &R::purchaseToken),
                          Field("quantity", &R::quantity),
                          Field("acknowledged", &R::acknowledged)};
    }
};

}  // namespace vxc
