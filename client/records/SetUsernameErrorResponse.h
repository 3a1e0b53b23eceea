#pragma once
// The server's validation messages about a refused username: {"username":["too short"]}.

#include <string>
#include <tuple>
#include <vector>

#include "platform/json/Field.h"

namespace vxc {

struct SetUsernameErrorResponse {
    std::vector<std::string> Username;

    static constexpr auto Fields() {
        using namespace platform::json;
        return std::tuple{Field("username", &SetUsernameErrorResponse::Username)};
    }
};

}  // namespace vxc
