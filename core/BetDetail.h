#pragma once
// The bet terms of the current match. Both sides may bet until the server says otherwise.

#include <cstdint>

namespace vxc {

struct BetDetail {
    std::int32_t BetAmount = 0;
    std::int32_t BetCommission = 0;
    bool UserCanBet = true;
    bool OpponentCanBet = true;
};

}  // namespace vxc
