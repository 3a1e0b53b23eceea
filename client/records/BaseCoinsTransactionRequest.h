#pragma once
// The body of a coin payment without a subject (incubator slot, season pass, wheel spin):
// {"tx_type":"season_pass"}. The coin payments with a subject derive from it and write
// "tx_type" first.

#include <string>
#include <tuple>

#include "platform/json/Field.h"

namespace vxc {

struct BaseCoinsTransactionRequest {
    // The transaction type's wire text, as the caller made it.
    std::string TxType;

    static constexpr auto Fields() {
        using namespace platform::json;
        return std::tuple{Field("tx_type", &BaseCoinsTransactionRequest::TxType)};
    }
};

}  // namespace vxc
