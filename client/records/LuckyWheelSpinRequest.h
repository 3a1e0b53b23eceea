#pragma once
// The body of a spin paid with an egg: {"uid":"<egg uid>"}.

#include <string>
#include <tuple>

#include "platform/json/Field.h"

namespace vxc {

struct LuckyWheelSpinRequest {
    std::string Uid;

    static constexpr auto Fields() {
        using namespace platform::json;
        return std::tuple{Field("uid", &LuckyWheelSpinRequest::Uid)};
    }
};

}  // namespace vxc
