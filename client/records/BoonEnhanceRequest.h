#pragma once
// The body that buys one node of an owned alien's skill tree: {"enhance_boon_uid":"b1"}.

#include <string>
#include <tuple>

#include "platform/json/Field.h"

namespace vxc {

struct BoonEnhanceRequest {
    std::string EnhanceBoonUid;

    static constexpr auto Fields() {
        using namespace platform::json;
        return std::tuple{Field("enhance_boon_uid", &BoonEnhanceRequest::EnhanceBoonUid)};
    }
};

}  // namespace vxc
