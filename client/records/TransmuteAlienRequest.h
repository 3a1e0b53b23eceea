#pragma once
// The body that consumes owned aliens into another: {"transmute_alians_uids":["x","y"]}, the
// uids in the caller's order (the key's spelling is the server's).

#include <string>
#include <tuple>
#include <vector>

#include "platform/json/Field.h"

namespace vxc {

struct TransmuteAlienRequest {
    std::vector<std::string> TransmutedAlienUids;

    static constexpr auto Fields() {
        using namespace platform::json;
        return std::tuple{Field("transmute_alians_uids", &TransmuteAlienRequest::TransmutedAlienUids)};
    }
};

}  // namespace vxc
