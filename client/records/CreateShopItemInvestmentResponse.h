#pragma once
// A shop-item investment the server opened: its uid (the path segment of the confirmation) and
// the message the wallet must sign. "multiplier" comes as text (a number is read as its text).

#include <optional>
#include <string>
#include <tuple>

#include "platform/json/Field.h"

namespace vxc {

struct CreateShopItemInvestmentResponse {
    std::optional<std::string> Uid;
    std::optional<std::string> Message;
    std::optional<std::string> TX_Type;
    std::optional<std::string> Multiplier;

    static constexpr auto Fields() {
        using namespace platform::json;
        return std::tuple{
            Field("uid", &CreateShopItemInvestmentResponse::Uid),
            Field("message", &CreateShopItemInvestmentResponse::Message),
            Field("tx_type", &CreateShopItemInvestmentResponse::TX_Type),
            Field("multiplier", &CreateShopItemInvestmentResponse::Multiplier, FieldFlag::NumberAsText)};
    }
};

}  // namespace vxc
