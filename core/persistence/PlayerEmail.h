#pragma once
// The e-mail address the player typed, stored under "Email" as {"Email": ...}
// (PlayerOnboardData::SaveEmailData / LoadEmailData).

#include <optional>
#include <string>
#include <tuple>

#include "platform/json/Field.h"

namespace vxc {

struct PlayerEmail {
    std::optional<std::string> Email;

    static constexpr auto Fields() { return std::tuple{platform::json::Field("Email", &PlayerEmail::Email)}; }
};

}  // namespace vxc
