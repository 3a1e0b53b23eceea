#pragma once
// The states of an incubator tile.

#include <cstdint>

namespace vxc {

enum class IncubatorSlotType : std::int32_t {
    Locked = 0,
    Unlocked = 1,
    Hatching = 2,
    HatchingDone = 3,
};

}  // namespace vxc
