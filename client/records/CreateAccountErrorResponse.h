#pragma once
// The server's validation errors of a sign-up, as the sign-up screen reads them out of the
// error text it receives.

#include <string>
#include <tuple>
#include <vector>

#include "platform/json/Field.h"

namespace vxc {

struct CreateAccountErrorResponse {
    std::vector<std::string> NonFieldErrors;

    static constexpr auto Fields() {
        using namespace platform::json;
        return std::tuple{Field("non_field_errors", &CreateAccountErrorResponse::NonFieldErrors)};
    }
};

}  // namespace vxc
