#include "core/common/NumberUtils.h"

#include <cstdint>
#include <limits>

#include "engine/Log.h"

namespace vxc {

int NumberUtils::DivideAndRoundUp(int numerator, int denominator) {
    if (denominator == 0) {
        engine::Debug::LogError(DIVIDE_BY_ZERO_ERROR);
        return 0;
    }
    // 64-bit, so INT_MIN / -1 cannot trap.
    const std::int64_t n = numerator;
    const std::int64_t d = denominator;
    std::int64_t quotient = n / d;
    // Truncation already rounded up when the exact quotient is negative.
    if (n % d != 0 && ((n < 0) == (d < 0))) ++quotient;
    if (quotient > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    return static_cast<int>(quotient);
}

}  // namespace vxc
