#pragma once
// The body that confirms an App Store coin-pack purchase with the game server:
// {"receiptData":"...","productId":"...","transactionId":null}. An absent store transaction id is
// written as null. The receipt is a secret: never logged.

#include <optional>
#include <string>
#include <tuple>

#include "platform/json/Field.h"

namespace vxc {

struct AppleTransactionRequest {
    std::string ReceiptData;
    std::string ProductId;
    std::optional<std::string> TransactionId;

    static constexpr auto Fields() {
        using namespace platform::json;
        return std::tuple{Field("receiptData", &AppleTransactionRequest::ReceiptData),
                          Field("productId", &AppleTransactionRequest::ProductId),
                          Field("transactionId", &AppleTransactionRequest::TransactionId)};
    }
};

}  // namespace vxc
