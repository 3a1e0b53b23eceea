#pragma once
// The body that confirms a Google Play coin-pack purchase with the game server:
// {"productId":"...","purchaseToken":"..."}. The token is a secret: never logged.

#include <string>
#include <tuple>

#include "platform/json/Field.h"

namespace vxc {

struct GoogleTransactionRequest {
    std::string ProductId;
    std::string PurchaseToken;

    static constexpr auto Fields() {
        using namespace platform::json;
        return std::tuple{Field("productId", &GoogleTransactionRequest::ProductId),
                          Field("purchaseToken", &GoogleTransactionRequest::PurchaseToken)};
    }
};

}  // namespace vxc
