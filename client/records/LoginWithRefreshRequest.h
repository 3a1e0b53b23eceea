#pragma once
// The body of the sign-in by refresh token (and of the details check with it):
// {"refresh_token":...,"banned_until":"2026-01-02T03:04:05.1234567Z"}.

#include <string>
#include <tuple>

#include "platform/json/Field.h"

namespace vxc {

struct LoginWithRefreshRequest {
    std::string RefreshToken;
    // The caller's current time in UTC.
    platform::json::TimePoint BannedUntil{};

    static constexpr auto Fields() {
        using namespace platform::json;
        return std::tuple{Field("refresh_token", &LoginWithRefreshRequest::RefreshToken),
                          Field("banned_until", &LoginWithRefreshRequest::BannedUntil)};
    }
};

}  // namespace vxc
