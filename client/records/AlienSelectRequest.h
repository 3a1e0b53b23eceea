#pragma once
// The body of the alien pick: the id of the owned alien the player chose, {"alien":"<id>"}.

#include <string>
#include <tuple>

#include "platform/json/Field.h"

namespace vxc {

struct AlienSelectRequest {
    std::string Alien;

    static constexpr auto Fields() {
        using namespace platform::json;
        return std::tuple{Field("alien", &AlienSelectRequest::Alien)};
    }
};

}  // namespace vxc
