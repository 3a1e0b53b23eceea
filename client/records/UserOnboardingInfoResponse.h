#pragma once
// Whether the account has finished onboarding; false when the reply does not say.

#include <tuple>

#include "platform/json/Field.h"

namespace vxc {

struct UserOnboardingInfoResponse {
    bool IsOnboarded = false;

    static constexpr auto Fields() {
        using namespace platform::json;
        return std::tuple{Field("is_onboarded", &UserOnboardingInfoResponse::IsOnboarded)};
    }
};

}  // namespace vxc
