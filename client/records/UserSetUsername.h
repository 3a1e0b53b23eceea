#pragma once
// The body of the username request: {"username":"Ann"}.

#include <string>
#include <tuple>

#include "platform/json/Field.h"

namespace vxc {

struct UserSetUsername {
    std::string Username;

    static constexpr auto Fields() {
        using namespace platform::json;
        return std::tuple{Field("username", &UserSetUsername::Username)};
    }
};

}  // namespace vxc
