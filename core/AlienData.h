#pragma once
// The player's aliens. Only its identity is used so far; its members come with the aliens fetch.

namespace vxc {

struct AlienData {};

}  // namespace vxc
