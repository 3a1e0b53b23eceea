/*
 * Turns seconds into whole microseconds, so 0.0166667 becomes 16667.
 */
#include "engine/Clock.h"

#include <cmath>

namespace vxc::engine {

std::int64_t SecondsToMicros(double seconds) {
    return static_cast<std::int64_t>(std::llround(seconds * 1e6));
}

}  // namespace vxc::engine
