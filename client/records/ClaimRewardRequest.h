#pragma once
// The body that claims the pending user reward: {"address":"0x..","signature":".."}, the
// signature proving the wallet address.

#include <string>
#include <tuple>

#include "platform/json/Field.h"

namespace vxc {

struct ClaimRewardRequest {
    std::string Address;
    std::string Signature;

    static constexpr auto Fields() {
        using namespace platform::json;
        return std::tuple{Field("address", &ClaimRewardRequest::Address),
                          Field("signature", &ClaimRewardRequest::Signature)};
    }
};

}  // namespace vxc
