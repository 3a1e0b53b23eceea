#pragma once
// The body that records the chain transaction hash the wallet returned: {"tx_hash":"0x.."}.

#include <string>
#include <tuple>

#include "platform/json/Field.h"

namespace vxc {

struct StoreTransactionHashRequest {
    std::string TxHash;

    static constexpr auto Fields() {
        using namespace platform::json;
        return std::tuple{Field("tx_hash", &StoreTransactionHashRequest::TxHash)};
    }
};

}  // namespace vxc
