/*
 * Supplies the letter-case rules and linear table look-ups behind the enumeration templates. The
 * look-ups work on type-erased entries and return a pointer into the caller's table, or null when
 * nothing matches; the first match wins if entries repeat.
 */
#include "platform/json/EnumTable.h"

#include <limits>

namespace vxc::platform::json {

namespace {

bool IsUpper(char c) { return c >= 'A' && c <= 'Z'; }
bool IsLower(char c) { return c >= 'a' && c <= 'z'; }
// Changes ASCII letters only and ignores the locale, so wire texts come out the same on each
// machine.
char ToLower(char c) { return IsUpper(c) ? static_cast<char>(c - 'A' + 'a') : c; }

bool EqualIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (ToLower(a[i]) != ToLower(b[i])) return false;
    }
    return true;
}

}  // namespace

std::string CamelCase(std::string_view name) {
    std::string result(name);
    // "URLValue" has a run of 4, cut to 3, giving "urlValue". In "Open" the run is 1 and must stay
    // so, or the capital would not be lowered.
    std::size_t run = 0;
    while (run < result.size() && IsUpper(result[run])) ++run;
    // A run longer than one letter that runs into a lower-case letter keeps its last capital.
    if (run > 1 && run < result.size() && IsLower(result[run])) --run;
    for (std::size_t i = 0; i < run; ++i) result[i] = ToLower(result[i]);
    return result;
}

std::string LowerFirst(std::string_view name) {
    std::string result(name);
    if (!result.empty()) result[0] = ToLower(result[0]);
    return result;
}

namespace detail {

const EnumEntryView* FindByText(std::span<const EnumEntryView> table, std::string_view text,
                                LetterCase letterCase) {
    for (const auto& entry : table) {
        const bool equal =
            letterCase == LetterCase::Exact ? entry.Text == text : EqualIgnoringCase(entry.Text, text);
        if (equal) return &entry;
    }
    return nullptr;
}

const EnumEntryView* FindByValue(std::span<const EnumEntryView> table, std::int64_t value) {
    for (const auto& entry : table) {
        if (entry.Value == value) return &entry;
    }
    return nullptr;
}

std::optional<std::int64_t> ParseDigits(std::string_view text) {
    if (text.empty()) return std::nullopt;
    std::int64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        const int digit = c - '0';
        // Tests before multiplying, since signed overflow is undefined. With 922337203685477580
        // read so far, a final 7 still fits and an 8 is refused.
        if (value > (std::numeric_limits<std::int64_t>::max() - digit) / 10) return std::nullopt;
        value = value * 10 + digit;
    }
    return value;
}

}  // namespace detail

}  // namespace vxc::platform::json
