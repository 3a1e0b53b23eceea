#pragma once
// The player's profile. Only its identity is used so far; its members come with the profile fetch.

namespace vxc {

struct PlayerProfileData {};

}  // namespace vxc
