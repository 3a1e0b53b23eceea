/*
 * Carries the same wallet address, points and shop item as DiscountCreateInvestmentRequest and
 * adds the message with its signature; Fields() pairs each member with its wire key.
 */
#pragma once
// The body that confirms a discount investment with the wallet's signature:
// {"wallet_address":..,"message":..,"message_signature":..,"invested_points":5.0,
// "shop_item_uid":..}; absent texts as null.

#include <optional>
#include <string>
#include <tuple>

#include "platform/json/Field.h"

namespace vxc {

struct DiscountConfirmInvestmentRequest {
    std::optional<std::string> WalletAddress;
    std::optional<std::string> Message;
    std::optional<std::string> Signature;
    double InvestedPoints = 0;
    std::optional<std::string> ShopItemUid;

    static constexpr auto Fields() {
        using namespace platform::json;
        // No field has the OmitEmpty flag that InitTransactionRequest uses for its subjects, so an
        // empty optional keeps its key in the body instead of dropping out.
        return std::tuple{Field("wallet_address", &DiscountConfirmInvestmentRequest::WalletAddress),
                          Field("message", &DiscountConfirmInvestmentRequest::Message),
                          Field("message_signature", &DiscountConfirmInvestmentRequest::Signature),
                          Field("invested_points", &DiscountConfirmInvestmentRequest::InvestedPoints),
                          Field("shop_item_uid", &DiscountConfirmInvestmentRequest::ShopItemUid)};
    }
};

}  // namespace vxc
