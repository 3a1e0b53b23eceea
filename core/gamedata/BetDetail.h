#pragma once
// The bet terms of the current match (the bet-detail reply). Both sides may bet unless the
// reply says otherwise: an absent "user_can_bet" or "opponent_can_bet" reads as true.

#include <cstdint>
#include <tuple>

#include "platform/json/Field.h"

namespace vxc {

struct BetDetail {
    // The stake in coins.
    std::int32_t BetAmount = 0;
    std::int32_t BetCommission = 0;
    bool UserCanBet = true;
    bool OpponentCanBet = true;

    static constexpr auto Fields() {
        using namespace platform::json;
        return std::tuple{Field("bet_amount", &BetDetail::BetAmount),
                          Field("bet_commission", &BetDetail::BetCommission),
                          Field("user_can_bet", &BetDetail::UserCanBet),
                          Field("opponent_can_bet", &BetDetail::OpponentCanBet)};
    }
};

}  // namespace vxc
