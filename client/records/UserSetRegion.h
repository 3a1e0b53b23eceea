#pragma once
// The body of the region request, and its reply: {"region":"EUROPE"}.

#include <string>
#include <tuple>

#include "platform/json/Field.h"

namespace vxc {

struct UserSetRegion {
    std::string Region;

    static constexpr auto Fields() {
        using namespace platform::json;
        return std::tuple{Field("region", &UserSetRegion::Region)};
    }
};

}  // namespace vxc
