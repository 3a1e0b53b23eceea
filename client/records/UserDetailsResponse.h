#pragma once
// The reply of "/user/detail/" as the registration service reads it: the player's names and
// coin balance.

#include <cstdint>
#include <string>
#include <tuple>

#include "platform/json/Field.h"

namespace vxc {

struct UserDetailsResponse {
    std::string FirstName;
    std::string LastName;
    std::string Username;
    std::int32_t Coins = 0;

    static constexpr auto Fields() {
        using namespace platform::json;
        using R = UserDetailsResponse;
        return std::tuple{Field("first_name", &R::FirstName), Field("last_name", &R::LastName),
                          Field("username", &R::Username), Field("coins", &R::Coins)};
    }
};

}  // namespace vxc
