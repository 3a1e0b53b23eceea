#pragma once
// The body of the boon choice, {"boon":"<boon id>"}; a missing id is written as null.

#include <optional>
#include <string>
#include <tuple>

#include "platform/json/Field.h"

namespace vxc {

struct BoonSelectionRequest {
    std::optional<std::string> Boon;

    static constexpr auto Fields() {
        using namespace platform::json;
        return std::tuple{Field("boon", &BoonSelectionRequest::Boon)};
    }
};

}  // namespace vxc
