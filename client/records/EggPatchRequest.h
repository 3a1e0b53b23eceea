#pragma once
// The body of the start-incubation request: the egg to put into an incubator slot. Written
// compact with the member's key only: {"uid":"abc"}.

#include <string>
#include <tuple>

#include "platform/json/Field.h"

namespace vxc {

struct EggPatchRequest {
    std::string EggId;

    static constexpr auto Fields() {
        using namespace platform::json;
        return std::tuple{Field("uid", &EggPatchRequest::EggId)};
    }
};

}  // namespace vxc
