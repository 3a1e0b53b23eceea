#pragma once
// The body of the account creation: the mailed code, the e-mail and the password.

#include <string>
#include <tuple>

#include "platform/json/Field.h"

namespace vxc {

struct UserVerificationRegistrationRequest {
    std::string CandidateCode;
    std::string Email;
    std::string Password;

    static constexpr auto Fields() {
        using namespace platform::json;
        return std::tuple{Field("code_candidate", &UserVerificationRegistrationRequest::CandidateCode),
                          Field("email", &UserVerificationRegistrationRequest::Email),
                          Field("password", &UserVerificationRegistrationRequest::Password)};
    }
};

}  // namespace vxc
