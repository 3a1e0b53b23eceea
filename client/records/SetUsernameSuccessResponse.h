#pragma once
// The username reply: the name the server stored. Not a text (a validation list) fails the read.

#include <string>
#include <tuple>

#include "platform/json/Field.h"

namespace vxc {

struct SetUsernameSuccessResponse {
    std::string Username;

    static constexpr auto Fields() {
        using namespace platform::json;
        return std::tuple{Field("username", &SetUsernameSuccessResponse::Username)};
    }
};

}  // namespace vxc
