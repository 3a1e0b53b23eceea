#pragma once
// The shape of the server's validation messages about a refused region.

#include <string>
#include <tuple>
#include <vector>

#include "platform/json/Field.h"

namespace vxc {

struct SetRegionErrorResponse {
    std::vector<std::string> Region;

    static constexpr auto Fields() {
        using namespace platform::json;
        return std::tuple{Field("region", &SetRegionErrorResponse::Region)};
    }
};

}  // namespace vxc
