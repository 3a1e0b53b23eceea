#pragma once
// The body of the e-mail verification: the mailed code.

#include <string>
#include <tuple>

#include "platform/json/Field.h"

namespace vxc {

struct UserEmailCodeVerification {
    std::string CandidateCode;

    static constexpr auto Fields() {
        using namespace platform::json;
        return std::tuple{Field("code_candidate", &UserEmailCodeVerification::CandidateCode)};
    }
};

}  // namespace vxc
