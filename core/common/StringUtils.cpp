/*
 * Turns amounts into whole-number texts with grouped thousands; the overloads reduce their input
 * to a sign and plain digits, which one helper then groups.
 */
#include "core/common/StringUtils.h"

#include <fmt/format.h>

#include <cmath>
#include <cstdint>
#include <string_view>

namespace vxc {
namespace {

// "N0" of a whole number given as its sign and its decimal digits.
std::string FormatWholeNumber(bool negative, std::string_view digits,
                              const StringUtils::NumberFormat& format) {
    std::string text;
    if (negative) text += format.NegativeSign;
    const std::size_t groupSize =
        format.NumberGroupSize > 0 ? static_cast<std::size_t>(format.NumberGroupSize) : 0;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // Digits from this one to the end: in "1234567" a separator goes in where 6 and then 3 are
        // left, giving 1.234.567.
        const std::size_t left = digits.size() - i;
        if (i > 0 && groupSize > 0 && left % groupSize == 0) text += format.NumberGroupSeparator;
        text += digits[i];
    }
    return text;
}

}  // namespace

StringUtils::NumberFormat StringUtils::GetCurrencyCultureInfo() {
    NumberFormat format;
    format.NumberGroupSeparator = ".";
    return format;
}

std::string StringUtils::GetFormattedCurrencyString(float amount) {
    if (std::isnan(amount)) return "NaN";
    if (std::isinf(amount)) return amount > 0 ? "Infinity" : "-Infinity";
    const double rounded = std::round(static_cast<double>(amount));
    // Also catches negative zero, which -0.4 rounds to, before a sign can be chosen.
    if (rounded == 0.0) return "0";
    // The sign travels separately, so the digits must come from the absolute value.
    return FormatWholeNumber(rounded < 0, fmt::format("{:.0f}", std::fabs(rounded)),
                             GetCurrencyCultureInfo());
}

std::string StringUtils::GetFormattedCurrencyString(int amount) {
    // Widened first because negating INT_MIN would overflow an int.
    const std::int64_t value = amount;
    return FormatWholeNumber(value < 0, std::to_string(value < 0 ? -value : value), GetCurrencyCultureInfo());
}

std::string StringUtils::GetFormattedCurrencyString(std::optional<int> amount) {
    return amount ? GetFormattedCurrencyString(*amount) : std::string();
}

}  // namespace vxc
