#pragma once
// The reply that opens a wallet-paid lucky-wheel spin: the message the wallet is to sign.

#include <string>
#include <tuple>

#include "platform/json/Field.h"

namespace vxc {

struct CreateInvestmentResponse {
    std::string Message;

    static constexpr auto Fields() {
        using namespace platform::json;
        return std::tuple{Field("message", &CreateInvestmentResponse::Message)};
    }
};

}  // namespace vxc
