#pragma once
// The body of the match search: the device-metadata token, {"value":"<token>"}; a missing token
// is written as null.

#include <optional>
#include <string>
#include <tuple>

#include "platform/json/Field.h"

namespace vxc {

struct MatchRequest {
    std::optional<std::string> Value;

    static constexpr auto Fields() {
        using namespace platform::json;
        return std::tuple{Field("value", &MatchRequest::Value)};
    }
};

}  // namespace vxc
