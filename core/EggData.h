#pragma once
// The player's eggs. Only its identity is used so far; its members come with the eggs fetch.

namespace vxc {

struct EggData {};

}  // namespace vxc
