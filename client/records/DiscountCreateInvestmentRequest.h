#pragma once
// The body that opens a wallet investment in a shop item's discount:
// {"wallet_address":"0x..","invested_points":5.0,"shop_item_uid":"s1"}; absent texts as null.

#include <optional>
#include <string>
#include <tuple>

#include "platform/json/Field.h"

namespace vxc {

struct DiscountCreateInvestmentRequest {
    std::optional<std::string> WalletAddress;
    double InvestedPoints = 0;
    std::optional<std::string> shopItemUid;

    static constexpr auto Fields() {
        using namespace platform::json;
        return std::tuple{Field("wallet_address", &DiscountCreateInvestmentRequest::WalletAddress),
                          Field("invested_points", &DiscountCreateInvestmentRequest::InvestedPoints),
                          Field("shop_item_uid", &DiscountCreateInvestmentRequest::shopItemUid)};
    }
};

}  // namespace vxc
