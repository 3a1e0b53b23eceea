#pragma once
// The body of the referral-code request: the payout wallet address, under the server's own key.

#include <string>
#include <tuple>

#include "platform/json/Field.h"

namespace vxc {

struct ReferralCodeRequest {
    std::string PayputWalletAddress;

    static constexpr auto Fields() {
        using namespace platform::json;
        return std::tuple{Field("payput_wallet_addr", &ReferralCodeRequest::PayputWalletAddress)};
    }
};

}  // namespace vxc
