#pragma once
// The wallet payment the server opened: {"uid":"t1","tx_type":"coins_pack","multiplier":1}. The uid
// names it in the later hash and state requests.

#include <optional>
#include <string>
#include <tuple>

#include "platform/json/Field.h"

namespace vxc {

struct InitTransactionResponse {
    std::optional<std::string> Uid;
    std::optional<std::string> TxType;
    int Multiplier = 0;

    static constexpr auto Fields() {
        using namespace platform::json;
        return std::tuple{Field("uid", &InitTransactionResponse::Uid),
                          Field("tx_type", &InitTransactionResponse::TxType),
                          Field("multiplier", &InitTransactionResponse::Multiplier)};
    }
};

}  // namespace vxc
