#pragma once
// The body that stores the player's wallet address with the account: {"wallet_addr":"0x.."}.

#include <string>
#include <tuple>

#include "platform/json/Field.h"

namespace vxc {

struct StoreUserWalletRequest {
    std::string WalletAddress;

    static constexpr auto Fields() {
        using namespace platform::json;
        return std::tuple{Field("wallet_addr", &StoreUserWalletRequest::WalletAddress)};
    }
};

}  // namespace vxc
