#pragma once
// The body of the password-reset request: {"email":...}.

#include <string>
#include <tuple>

#include "platform/json/Field.h"

namespace vxc {

struct ChangePasswordRequest {
    std::string Email;

    static constexpr auto Fields() {
        using namespace platform::json;
        return std::tuple{Field("email", &ChangePasswordRequest::Email)};
    }
};

}  // namespace vxc
