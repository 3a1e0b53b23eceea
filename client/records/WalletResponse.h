#pragma once
// The wallet address and the signature that the hosting web page hands back as one text, the
// two separated by a comma. Never travels as JSON; its users pass both to ClaimUserReward.

#include <string>

namespace vxc {

struct WalletResponse {
    std::string WalletAddress;
    std::string Signature;
};

}  // namespace vxc
