#pragma once
// The signed-in user's account details as the user-detail fetch returns them. Plain data,
// constructed empty; a missing key keeps the member's value.

#include <string>
#include <tuple>

#include "platform/json/Field.h"

namespace vxc {

struct UserDetails {
    std::string FirstName;
    std::string LastName;
    std::string Username;
    int Coins = 0;
    // The account is linked; the account-link screen keeps asking while it is false.
    bool IsConnected = false;
    std::string AccountId;

    static constexpr auto Fields() {
        using namespace platform::json;
        return std::tuple{
            Field("first_name", &UserDetails::FirstName),     Field("last_name", &UserDetails::LastName),
            Field("username", &UserDetails::Username),        Field("coins", &UserDetails::Coins),
            Field("is_connected", &UserDetails::IsConnected), Field("account_id", &UserDetails::AccountId)};
    }
};

}  // namespace vxc
