#pragma once
// The result of the player's last match. Only its identity is used so far; its members come with the
// match-result fetch.

namespace vxc {

struct MatchResultData {};

}  // namespace vxc
