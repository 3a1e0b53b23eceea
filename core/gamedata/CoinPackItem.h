#pragma once
// A coin pack sold through the app store, StoreId naming its store product. Plain data,
// constructed empty; a missing key keeps the member's value. Price is single precision and is
// written in its shortest form with a decimal point (4.99 as 4.99, 5 as 5.0).

#include <string>
#include <tuple>

#include "platform/json/Field.h"

namespace vxc {

struct CoinPackItem {
    std::string Uid;
    std::string Name;
    std::string Description;
    float Price = 0;
    int Amount = 0;
    std::string StoreId;
    int FreeAmount = 0;

    static constexpr auto Fields() {
        using namespace platform::json;
        return std::tuple{Field("uid", &CoinPackItem::Uid),
                          Field("name", &CoinPackItem::Name),
                          Field("description", &CoinPackItem::Description),
                          Field("price", &CoinPackItem::Price),
                          Field("amount", &CoinPackItem::Amount),
                          Field("store_id", &CoinPackItem::StoreId),
                          Field("free_amount", &CoinPackItem::FreeAmount)};
    }
};

}  // namespace vxc
