#pragma once
// The matchmaking reply: the id of the match the server found for the player. Its stored copy
// lives under "WaitlistData".

#include <optional>
#include <string>

namespace vxc {

struct WaitlistData {
    std::optional<std::string> Match;

    // Deletes the stored copy (an absent one changes nothing).
    static void DeleteWaitlistData();
};

}  // namespace vxc
