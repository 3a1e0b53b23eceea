/*
 * Turns floating-point numbers into JSON number text through std::to_chars, with one template
 * serving both precisions. FloatToDouble goes through such a text and back.
 */
#include "platform/json/NumberText.h"

#include <charconv>
#include <cmath>
#include <string_view>
#include <system_error>

namespace vxc::platform::json {

namespace {

// F stays float for floats, so to_chars picks the shortest digits for single precision; widening
// first would print 0.1f with its extra digits.
template <class F>
void AppendFloating(std::string& out, F value) {
    if (!std::isfinite(value)) {
        out += "null";
        return;
    }
    char buffer[64];
    const double magnitude = std::fabs(static_cast<double>(value));
    // Zero is named separately because it lies below 1e-7 and would otherwise get an exponent.
    const auto format = magnitude == 0.0 || (magnitude >= 1e-7 && magnitude < 1e21)
                            ? std::chars_format::fixed
                            : std::chars_format::scientific;
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value, format);
    const std::string_view text(buffer, error == std::errc() ? static_cast<std::size_t>(end - buffer) : 0);
    out += text;
    // Fixed notation writes 5.0 as "5", which becomes "5.0"; "1e+21" already has its exponent and
    // stays.
    if (text.find_first_of(".e") == std::string_view::npos) out += ".0";
}

}  // namespace

void AppendDouble(std::string& out, double value) { AppendFloating(out, value); }
void AppendFloat(std::string& out, float value) { AppendFloating(out, value); }

std::string FormatDouble(double value) {
    std::string text;
    AppendDouble(text, value);
    return text;
}

std::string FormatFloat(float value) {
    std::string text;
    AppendFloat(text, value);
    return text;
}

double FloatToDouble(float value) {
    if (!std::isfinite(value)) return static_cast<double>(value);
    char buffer[64];
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, value);
    double result = static_cast<double>(value);
    std::from_chars(buffer, written.ptr, result);
    return result;
}

}  // namespace vxc::platform::json
