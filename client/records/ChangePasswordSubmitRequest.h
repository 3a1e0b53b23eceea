#pragma once
// The body of the password-reset submission: the mailed code and the new password.

#include <string>
#include <tuple>

#include "platform/json/Field.h"

namespace vxc {

struct ChangePasswordSubmitRequest {
    std::string CodeCandidate;
    std::string Password;

    static constexpr auto Fields() {
        using namespace platform::json;
        return std::tuple{Field("code_candidate", &ChangePasswordSubmitRequest::CodeCandidate),
                          Field("password_candidate", &ChangePasswordSubmitRequest::Password)};
    }
};

}  // namespace vxc
