#pragma once
// The Google Play payload inside ProductReceipt::Payload.

#include <string>
#include <tuple>

#include "platform/json/Field.h"

namespace vxc {

struct ReceiptPayload {
    // The purchase data, a JSON text (ReceiptJsonData).
    std::string json;
    // The store's signature of `json`.
    std::string signature;
    // The product details, a JSON text (ReceiptSkuDetail).
    std::string skuDetails;

    static constexpr auto Fields() {
        using platform::json::Field;
        return std::tuple{Field("json", &ReceiptPayload::json),
                          Field("signature", &ReceiptPayload::signature),
                          Field("skuDetails", &ReceiptPayload::skuDetails)};
    }
};

}  // namespace vxc
