#pragma once
// The body of the Twitter sign-in start: the deep link the authorisation returns to.

#include <string>
#include <tuple>

#include "platform/json/Field.h"

namespace vxc {

struct TwitterLoginRequest {
    std::string DeepLink;

    static constexpr auto Fields() {
        using namespace platform::json;
        return std::tuple{Field("deep_link", &TwitterLoginRequest::DeepLink)};
    }
};

}  // namespace vxc
