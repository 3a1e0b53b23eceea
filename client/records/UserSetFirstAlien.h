#pragma once
// The body of the first-alien request: the chosen species' name as the caller gave it.

#include <string>
#include <tuple>

#include "platform/json/Field.h"

namespace vxc {

struct UserSetFirstAlien {
    std::string Alien;

    static constexpr auto Fields() {
        using namespace platform::json;
        return std::tuple{Field("alien", &UserSetFirstAlien::Alien)};
    }
};

}  // namespace vxc
