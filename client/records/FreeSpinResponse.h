#pragma once
// Whether a kind of lucky-wheel spin is available now: {"can_spin":true}.

#include <tuple>

#include "platform/json/Field.h"

namespace vxc {

struct FreeSpinResponse {
    bool CanSpin = false;

    static constexpr auto Fields() {
        using namespace platform::json;
        return std::tuple{Field("can_spin", &FreeSpinResponse::CanSpin)};
    }
};

}  // namespace vxc
