/*
 * Checks integer division that rounds toward positive infinity, and that it logs an error for a
 * zero divisor.
 */
#include <gtest/gtest.h>

#include <climits>
#include <tuple>

#include "core/common/NumberUtils.h"
#include "engine/Log.h"

namespace vxc {
namespace {

TEST(NumberUtilsTest, DivideAndRoundUp) {
    // C++ division truncates toward zero, which already rounds a negative quotient up: -7 / 2 is
    // -3.5 and gives -3, while 7 / 2 is 3.5 and needs one more to reach 4.
    const std::tuple<int, int, int> cases[] = {
        {7, 2, 4},
        {6, 2, 3},
        {1, 3, 1},
        {0, 5, 0},
        {-7, 2, -3},
        {7, -2, -3},
        {-7, -2, 4},
        {-6, 2, -3},
        {-1, 3, 0},
        {INT_MAX, 2, INT_MAX / 2 + 1},
        {INT_MIN, -1, INT_MAX},  // the one quotient an int cannot hold
    };
    engine::LogCapture log;
    for (const auto& [numerator, denominator, expected] : cases) {
        EXPECT_EQ(NumberUtils::DivideAndRoundUp(numerator, denominator), expected)
            << numerator << '/' << denominator;
    }
    EXPECT_TRUE(log.Entries().empty()) << log.Text();
}

TEST(NumberUtilsTest, DivisionByZeroLogsAndGivesZero) {
    // The capture must exist before the call to see its message.
    engine::LogCapture log;
    EXPECT_EQ(NumberUtils::DivideAndRoundUp(5, 0), 0);
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_EQ(log.Entries()[0].level, engine::LogLevel::Error);
    EXPECT_EQ(log.Entries()[0].message, "Cannot divide by zero.");
}

}  // namespace
}  // namespace vxc
