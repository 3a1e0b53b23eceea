#pragma once
// The shape of the verification-code request of an existing account (the request itself is sent as a
// key-value map).

#include <string>
#include <tuple>

#include "platform/json/Field.h"

namespace vxc {

struct UserEmailVerificationRequest {
    std::string Password;
    std::string Email;

    static constexpr auto Fields() {
        using namespace platform::json;
        return std::tuple{Field("password", &UserEmailVerificationRequest::Password),
                          Field("email", &UserEmailVerificationRequest::Email)};
    }
};

}  // namespace vxc
