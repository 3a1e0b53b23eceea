#pragma once
// The shape of the server's validation messages about a refused first alien.

#include <string>
#include <tuple>
#include <vector>

#include "platform/json/Field.h"

namespace vxc {

struct SetFirstAlienErrorResponse {
    std::vector<std::string> NonFieldErrors;

    static constexpr auto Fields() {
        using namespace platform::json;
        return std::tuple{Field("non_field_errors", &SetFirstAlienErrorResponse::NonFieldErrors)};
    }
};

}  // namespace vxc
