/*
 * Checks how amounts become text with a dot between groups of three digits. Whole and float
 * amounts share that grouping, but floats are first rounded to a whole number and have their own
 * texts for NaN and the infinities.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <utility>

#include "core/common/StringUtils.h"

namespace vxc {
namespace {

TEST(StringUtilsTest, CurrencyCultureGroupsWithADot) {
    auto format = StringUtils::GetCurrencyCultureInfo();
    EXPECT_EQ(format.NumberGroupSeparator, ".");
    EXPECT_EQ(format.NumberDecimalSeparator, ".");
    EXPECT_EQ(format.NumberGroupSize, 3);
    EXPECT_EQ(format.NegativeSign, "-");
    format.NumberGroupSeparator = " ";  // a copy: the next call is unaffected
    EXPECT_EQ(StringUtils::GetCurrencyCultureInfo().NumberGroupSeparator, ".");
}

TEST(StringUtilsTest, FormatsWholeAmounts) {
    const std::pair<int, const char*> cases[] = {
        {0, "0"},
        {999, "999"},
        {1000, "1.000"},
        {1234567, "1.234.567"},
        {-1234567, "-1.234.567"},
        {-999, "-999"},
        {INT_MAX, "2.147.483.647"},
        {INT_MIN, "-2.147.483.648"},
    };
    for (const auto& [amount, text] : cases) {
        EXPECT_EQ(StringUtils::GetFormattedCurrencyString(amount), text);
        // The optional is built explicitly to pick that overload. A present value reads like the
        // plain int, and an empty one gives an empty text.
        EXPECT_EQ(StringUtils::GetFormattedCurrencyString(std::optional<int>(amount)), text);
    }
    EXPECT_EQ(StringUtils::GetFormattedCurrencyString(std::optional<int>()), "");
}

TEST(StringUtilsTest, RoundsFloatAmountsHalfAwayFromZero) {
    // 2.5 gives 3, where rounding half to even would give 2. Rounding precedes grouping, so 999.5
    // gains a digit and a dot, and -0.4 loses its sign along with its value. 1e10 shows that the
    // result may exceed the int range.
    const std::pair<float, const char*> cases[] = {
        {0.0f, "0"},
        {0.49f, "0"},
        {0.5f, "1"},
        {2.5f, "3"},
        {999.5f, "1.000"},
        {1234567.0f, "1.234.567"},
        {-0.4f, "0"},
        {-0.5f, "-1"},
        {-1234.5f, "-1.235"},
        {1e10f, "10.000.000.000"},
        {-0.0f, "0"},
        {std::nanf(""), "NaN"},
        {INFINITY, "Infinity"},
        {-INFINITY, "-Infinity"},
    };
    for (const auto& [amount, text] : cases)
        EXPECT_EQ(StringUtils::GetFormattedCurrencyString(amount), text) << amount;
}

}  // namespace
}  // namespace vxc
