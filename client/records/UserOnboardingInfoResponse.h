#pragma once
// The reply of "/user/detail/" as the onboarding service reads it: the player's names and coin
// balance, and whether the account has finished onboarding (false when the reply does not say).

#include <tuple>

#include "client/records/UserDetailsResponse.h"
#include "platform/json/Field.h"

namespace vxc {

struct UserOnboardingInfoResponse : UserDetailsResponse {
    bool IsOnboarded = false;

    static constexpr auto Fields() {
        using namespace platform::json;
        return std::tuple_cat(UserDetailsResponse::Fields(),
                              std::tuple{Field("is_onboarded", &UserOnboardingInfoResponse::IsOnboarded)});
    }
};

}  // namespace vxc
