#pragma once
// The reply of the Twitter sign-in start: the authorisation page to open.

#include <string>
#include <tuple>

#include "platform/json/Field.h"

namespace vxc {

struct TwitterInitResponse {
    std::string Redirect;

    static constexpr auto Fields() {
        using namespace platform::json;
        return std::tuple{Field("redirect", &TwitterInitResponse::Redirect)};
    }
};

}  // namespace vxc
