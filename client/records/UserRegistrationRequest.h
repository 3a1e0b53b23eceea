#pragma once
// The body of the sign-up code request: {"email":...}.

#include <string>
#include <tuple>

#include "platform/json/Field.h"

namespace vxc {

struct UserRegistrationRequest {
    std::string Email;

    static constexpr auto Fields() {
        using namespace platform::json;
        return std::tuple{Field("email", &UserRegistrationRequest::Email)};
    }
};

}  // namespace vxc
