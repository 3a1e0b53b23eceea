#pragma once
// Integer arithmetic helpers.

namespace vxc {

class NumberUtils final {
public:
    NumberUtils() = delete;

    static constexpr char DIVIDE_BY_ZERO_ERROR[] = "Cannot divide by zero.";

    // The quotient rounded up (toward positive infinity): 7/2 gives 4, 6/2 gives 3, -7/2
    // gives -3. A denominator of 0 logs DIVIDE_BY_ZERO_ERROR and gives 0. The one quotient
    // that does not fit an int (INT_MIN / -1) saturates to INT_MAX.
    static int DivideAndRoundUp(int numerator, int denominator);
};

}  // namespace vxc
