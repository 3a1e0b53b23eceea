#pragma once
// Number texts shown to the player. The format is fixed (culture-invariant, "." between
// thousands), whatever the machine's locale.

#include <optional>
#include <string>

namespace vxc {

class StringUtils final {
public:
    StringUtils() = delete;

    // Number-format settings of a culture.
    struct NumberFormat {
        std::string NumberDecimalSeparator = ".";
        std::string NumberGroupSeparator = ",";
        int NumberGroupSize = 3;
        std::string NegativeSign = "-";
    };

    // A fresh copy of the culture-invariant number format with "." as thousands separator
    // (decimal separator, group size and negative sign unchanged).
    static NumberFormat GetCurrencyCultureInfo();

    // The amount rounded to a whole number (halves away from zero) with its thousands
    // grouped by ".": 1234567 gives "1.234.567", -1234.5f gives "-1.235". An amount that
    // rounds to zero gives "0" (never "-0"); NaN gives "NaN", infinities "Infinity" and
    // "-Infinity".
    static std::string GetFormattedCurrencyString(float amount);
    static std::string GetFormattedCurrencyString(int amount);
    // The empty text when there is no amount.
    static std::string GetFormattedCurrencyString(std::optional<int> amount);
};

}  // namespace vxc
