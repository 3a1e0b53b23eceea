#pragma once
// The reply that opens a discount investment: the message the wallet is to sign.

#include <string>
#include <tuple>

#include "platform/json/Field.h"

namespace vxc {

struct DiscountCreateInvestmentResponse {
    std::string Message;

    static constexpr auto Fields() {
        using namespace platform::json;
        return std::tuple{Field("message", &DiscountCreateInvestmentResponse::Message)};
    }
};

}  // namespace vxc
