#pragma once
// The server's validation errors of a sign-in, as the sign-in screen reads them out of the
// error text it receives.

#include <string>
#include <tuple>
#include <vector>

#include "platform/json/Field.h"

namespace vxc {

struct LoginAccountErrorResponse {
    std::vector<std::string> Email;
    std::vector<std::string> NonFieldErrors;

    static constexpr auto Fields() {
        using namespace platform::json;
        using R = LoginAccountErrorResponse;
        return std::tuple{Field("email", &R::Email), Field("non_field_errors", &R::NonFieldErrors)};
    }
};

}  // namespace vxc
