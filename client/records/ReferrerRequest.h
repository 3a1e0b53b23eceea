#pragma once
// A referral code: the body of the referrer request, and the reply of the referral-code request
// (none when the reply holds no code).

#include <optional>
#include <string>
#include <tuple>

#include "platform/json/Field.h"

namespace vxc {

struct ReferrerRequest {
    std::optional<std::string> ReferrerCode;

    static constexpr auto Fields() {
        using namespace platform::json;
        return std::tuple{Field("referrer_code", &ReferrerRequest::ReferrerCode)};
    }
};

}  // namespace vxc
