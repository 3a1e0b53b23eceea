#pragma once
// Which variant of a sprite is wanted. Stored by number in designer data.

#include <cstdint>

namespace vxc {

enum class SpriteSize : std::int32_t { Default = 0, Unique = 1 };

}  // namespace vxc
