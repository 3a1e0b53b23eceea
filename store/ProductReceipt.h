#pragma once
// The purchasing framework's receipt envelope. Read with keys exactly as named; a missing key
// leaves its member empty.

#include <string>
#include <tuple>

#include "platform/json/Field.h"

namespace vxc {

struct ProductReceipt {
    // The store's own receipt: a JSON text on Google Play, the receipt data on the App Store.
    std::string Payload;
    std::string Store;
    std::string TransactionID;

    static constexpr auto Fields() {
        using platform::json::Field;
        return std::tuple{Field("Payload", &ProductReceipt::Payload), Field("Store", &ProductReceipt::Store),
                          Field("TransactionID", &ProductReceipt::TransactionID)};
    }
};

}  // namespace vxc
