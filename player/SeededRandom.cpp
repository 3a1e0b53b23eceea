#include "player/SeededRandom.h"

#include <limits>

namespace vxc::player {

std::uint32_t SeededRandom::Below(std::uint32_t bound) {
    if (bound <= 1) return 0;
    // The largest multiple of `bound` that fits: outputs at or above it would favour the low values.
    constexpr std::uint64_t range = std::uint64_t{std::numeric_limits<std::uint32_t>::max()} + 1;
    const std::uint64_t limit = range - range % bound;
    while (true) {
        const std::uint64_t drawn = static_cast<std::uint32_t>(_engine());
        if (drawn < limit) return static_cast<std::uint32_t>(drawn % bound);
    }
}

int SeededRandom::Between(int low, int high) {
    return low + static_cast<int>(Below(static_cast<std::uint32_t>(high - low) + 1));
}

bool SeededRandom::Chance(std::uint32_t numerator, std::uint32_t denominator) {
    return Below(denominator) < numerator;
}

}  // namespace vxc::player
