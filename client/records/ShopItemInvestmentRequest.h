#pragma once
// The body that opens a signed wallet investment in a shop item:
// {"wallet_address":"0x..","tx_type":"shop_item","multiplier":1,"shop_item":"s1"}.

#include <string>
#include <tuple>

#include "platform/json/Field.h"

namespace vxc {

struct ShopItemInvestmentRequest {
    std::string WalletAddress;
    std::string TX_Type;
    int Multiplier = 0;
    std::string ShopItem;

    static constexpr auto Fields() {
        using namespace platform::json;
        return std::tuple{Field("wallet_address", &ShopItemInvestmentRequest::WalletAddress),
                          Field("tx_type", &ShopItemInvestmentRequest::TX_Type),
                          Field("multiplier", &ShopItemInvestmentRequest::Multiplier),
                          Field("shop_item", &ShopItemInvestmentRequest::ShopItem)};
    }
};

}  // namespace vxc
