#pragma once
// The body that opens a wallet payment: {"tx_type":"coins_pack","multiplier":1}, with "alien",
// "egg" and "shop_item" only for the subjects that are present.

#include <optional>
#include <string>
#include <tuple>

#include "platform/json/Field.h"

namespace vxc {

struct InitTransactionRequest {
    std::string TxType;
    int Multiplier = 0;
    std::optional<std::string> AlienUid;
    std::optional<std::string> EggUid;
    std::optional<std::string> ShopUid;

    static constexpr auto Fields() {
        using namespace platform::json;
        return std::tuple{Field("tx_type", &InitTransactionRequest::TxType),
                          Field("multiplier", &InitTransactionRequest::Multiplier),
                          Field("alien", &InitTransactionRequest::AlienUid, FieldFlag::OmitEmpty),
                          Field("egg", &InitTransactionRequest::EggUid, FieldFlag::OmitEmpty),
                          Field("shop_item", &InitTransactionRequest::ShopUid, FieldFlag::OmitEmpty)};
    }
};

}  // namespace vxc
