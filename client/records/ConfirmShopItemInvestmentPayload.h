#pragma once
// The body that confirms a shop-item investment: the text the wallet signed and its signature,
// {"message":"..","message_signature":".."}.

#include <string>
#include <tuple>

#include "platform/json/Field.h"

namespace vxc {

struct ConfirmShopItemInvestmentPayload {
    std::string Message;
    std::string Signature;

    static constexpr auto Fields() {
        using namespace platform::json;
        return std::tuple{Field("message", &ConfirmShopItemInvestmentPayload::Message),
                          Field("message_signature", &ConfirmShopItemInvestmentPayload::Signature)};
    }
};

}  // namespace vxc
