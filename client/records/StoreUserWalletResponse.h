#pragma once
// The server's answer to storing the wallet address: {"wallet_addr":"0x.."}, the address stored.

#include <optional>
#include <string>
#include <tuple>

#include "platform/json/Field.h"

namespace vxc {

struct StoreUserWalletResponse {
    std::optional<std::string> WalletAddress;

    static constexpr auto Fields() {
        using namespace platform::json;
        return std::tuple{Field("wallet_addr", &StoreUserWalletResponse::WalletAddress)};
    }
};

}  // namespace vxc
