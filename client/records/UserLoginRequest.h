/*
 * Pairs the typed-in address and password with the server's two keys, so that the JSON mapper can
 * write them as one object.
 */
#pragma once
// The body of the e-mail sign-in.

#include <string>
#include <tuple>

#include "platform/json/Field.h"

namespace vxc {

struct UserLoginRequest {
    std::string Email;
    std::string Password;

    static constexpr auto Fields() {
        using namespace platform::json;
        return std::tuple{Field("email", &UserLoginRequest::Email),
                          Field("password", &UserLoginRequest::Password)};
    }
};

}  // namespace vxc
