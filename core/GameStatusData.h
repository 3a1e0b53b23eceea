#pragma once
// The status of the player's match. Only its identity is used so far; its members come with the match-status
// fetch.

namespace vxc {

struct GameStatusData {};

}  // namespace vxc
