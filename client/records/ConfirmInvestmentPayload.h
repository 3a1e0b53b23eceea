#pragma once
// The body that confirms a wallet-paid lucky-wheel spin with the wallet's signature:
// {"wallet_address":"0x..","message":"..","message_signature":".."}.

#include <string>
#include <tuple>

#include "platform/json/Field.h"

namespace vxc {

struct ConfirmInvestmentPayload {
    std::string WalletAddress;
    std::string Message;
    std::string Signature;

    static constexpr auto Fields() {
        using namespace platform::json;
        return std::tuple{Field("wallet_address", &ConfirmInvestmentPayload::WalletAddress),
                          Field("message", &ConfirmInvestmentPayload::Message),
                          Field("message_signature", &ConfirmInvestmentPayload::Signature)};
    }
};

}  // namespace vxc
