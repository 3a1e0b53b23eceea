#pragma once
// The body of a shop item paid with coins: {"tx_type":"shop_item","multiplier":2,"shop_item":"s1"}.

#include <string>
#include <tuple>

#include "client/records/BaseCoinsTransactionRequest.h"
#include "platform/json/Field.h"

namespace vxc {

struct ShopCoinsTransactionRequest : BaseCoinsTransactionRequest {
    // Number of items bought.
    int Multiplier = 0;
    std::string ShopItem;

    static constexpr auto Fields() {
        using namespace platform::json;
        return std::tuple_cat(BaseCoinsTransactionRequest::Fields(),
                              std::tuple{Field("multiplier", &ShopCoinsTransactionRequest::Multiplier),
                                         Field("shop_item", &ShopCoinsTransactionRequest::ShopItem)});
    }
};

}  // namespace vxc
