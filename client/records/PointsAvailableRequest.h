#pragma once
// The body that names a wallet address: {"wallet_address":"0x.."}; an absent address is
// written as null.

#include <optional>
#include <string>
#include <tuple>

#include "platform/json/Field.h"

namespace vxc {

struct PointsAvailableRequest {
    std::optional<std::string> WalletAddress;

    static constexpr auto Fields() {
        using namespace platform::json;
        return std::tuple{Field("wallet_address", &PointsAvailableRequest::WalletAddress)};
    }
};

}  // namespace vxc
