#pragma once
// The player's win rate as the server gives it; 0 when the reply does not say.

#include <tuple>

#include "platform/json/Field.h"

namespace vxc {

struct PlayerWinrateResponse {
    double Winrate = 0.0;

    static constexpr auto Fields() {
        using namespace platform::json;
        return std::tuple{Field("winrate", &PlayerWinrateResponse::Winrate)};
    }
};

}  // namespace vxc
