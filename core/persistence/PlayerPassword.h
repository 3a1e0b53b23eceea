#pragma once
// The password the player typed. It lives only in the protected credential store, under
// "Password" (PlayerOnboardData::SavePasswordData / LoadPasswordData), never in the preference
// store or a log.

#include <optional>
#include <string>

namespace vxc {

struct PlayerPassword {
    std::optional<std::string> Password;
};

}  // namespace vxc
