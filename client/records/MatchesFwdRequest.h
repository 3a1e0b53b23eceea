#pragma once
// The body of the forward request: the match phase the server is asked to move past, the
// MatchState member's name in lower case, {"state":"ready"}.

#include <string>
#include <tuple>

#include "platform/json/Field.h"

namespace vxc {

struct MatchesFwdRequest {
    std::string State;

    static constexpr auto Fields() {
        using namespace platform::json;
        return std::tuple{Field("state", &MatchesFwdRequest::State)};
    }
};

}  // namespace vxc
