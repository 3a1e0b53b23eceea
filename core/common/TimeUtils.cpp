/*
 * Converts between date-time texts, moments, second counts and duration texts. A timestamp is
 * parsed strictly into a UTC moment in microseconds, going through the device zone's offset when
 * it names no zone, and is then subtracted from the device clock. Results that could leave the int
 * range are computed in 64 bits and saturated at the end. The duration formatters split a count
 * into units and append the positive ones.
 */
#include "core/common/TimeUtils.h"

#include <date/date.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>
#include <stdexcept>

#include "engine/DeviceClock.h"

namespace vxc {
namespace {

using Microseconds = std::chrono::microseconds;

int Saturate(std::int64_t value) {
    if (value > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (value < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

bool IsAsciiDigit(char c) { return c >= '0' && c <= '9'; }

// Reads exactly `count` digits at `pos`, advancing it.
std::optional<int> ReadDigits(std::string_view text, std::size_t& pos, std::size_t count) {
    // The subtraction is unsigned, so pos must not exceed the size; the readers keep to this by
    // advancing only over characters they have checked.
    if (text.size() - pos < count) return std::nullopt;
    int value = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const char c = text[pos + i];
        // A failed read leaves pos where it was, since it moves only after the whole group has
        // passed.
        if (!IsAsciiDigit(c)) return std::nullopt;
        value = value * 10 + (c - '0');
    }
    pos += count;
    return value;
}

bool ReadChar(std::string_view text, std::size_t& pos, char expected) {
    // A mismatch consumes nothing, which lets a caller probe for an optional character.
    if (pos >= text.size() || text[pos] != expected) return false;
    ++pos;
    return true;
}

std::string AppendPart(std::string text, int value, char unit, bool trailingBlank) {
    text += std::to_string(value);
    text += unit;
    if (trailingBlank) text += ' ';
    return text;
}

std::string TrimmedEnd(std::string text) {
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

// The device zone's offset is asked at the instant itself; the second step settles a guess
// taken across an offset change.
std::chrono::sys_time<Microseconds> LocalToUtc(date::local_time<Microseconds> local) {
    // The local reading is first treated as if it were UTC, only to have an instant at which to
    // ask for an offset.
    const std::chrono::sys_time<Microseconds> asUtc{local.time_since_epoch()};
    const auto offsetOf = [](std::chrono::sys_time<Microseconds> utc) {
        // The device time point (nanoseconds) spans about 1678 to 2262; a moment outside is
        // asked at the nearest end.
        using TimePoint = engine::DeviceClock::TimePoint;
        // One microsecond inside each end, so that converting back to the clock's finer ticks
        // stays in range.
        const auto lowest = std::chrono::time_point_cast<Microseconds>(TimePoint::min()) + Microseconds(1);
        const auto highest = std::chrono::time_point_cast<Microseconds>(TimePoint::max()) - Microseconds(1);
        return engine::DeviceClock::LocalUtcOffset(
            std::chrono::time_point_cast<TimePoint::duration>(std::clamp(utc, lowest, highest)));
    };
    const auto guess = asUtc - offsetOf(asUtc);
    // Subtracts from the original reading, not from the guess. If the offset goes from +1h to +2h
    // at 01:00 UTC, the reading 01:30 first gets +2h and the guess 23:30 of the day before; the
    // offset there is +1h, so the result is 00:30 UTC.
    return asUtc - offsetOf(guess);
}

[[noreturn]] void ThrowFormatError(std::string_view timestamp) {
    throw std::invalid_argument("Date-time text not in the form yyyy-MM-ddTHH:mm:ss.ffffff[Z|+hh:mm]: \"" +
                                std::string(timestamp) + "\"");
}

// The UTC moment of a text of the form GetSecondsFromDateTimeString describes.
std::chrono::sys_time<Microseconds> ParseTimestamp(std::string_view text) {
    std::size_t pos = 0;
    // Each read runs only if the one before it succeeded, so a first mismatch leaves the later
    // parts empty down to the fraction.
    const auto year = ReadDigits(text, pos, 4);
    const bool dateDash1 = ReadChar(text, pos, '-');
    const auto month = dateDash1 ? ReadDigits(text, pos, 2) : std::nullopt;
    const bool dateDash2 = month && ReadChar(text, pos, '-');
    const auto day = dateDash2 ? ReadDigits(text, pos, 2) : std::nullopt;
    const bool separator = day && ReadChar(text, pos, 'T');
    const auto hour = separator ? ReadDigits(text, pos, 2) : std::nullopt;
    const bool colon1 = hour && ReadChar(text, pos, ':');
    const auto minute = colon1 ? ReadDigits(text, pos, 2) : std::nullopt;
    const bool colon2 = minute && ReadChar(text, pos, ':');
    const auto second = colon2 ? ReadDigits(text, pos, 2) : std::nullopt;
    const bool dot = second && ReadChar(text, pos, '.');
    const auto fraction = dot ? ReadDigits(text, pos, 6) : std::nullopt;
    // A fraction implies that month through second were read, but not the year: the first dash is
    // tried even when the year fails. Testing both makes the dereferences below valid.
    if (!year || !fraction) ThrowFormatError(text);

    const date::year_month_day ymd{date::year{*year}, date::month{static_cast<unsigned>(*month)},
                                   date::day{static_cast<unsigned>(*day)}};
    // Digit counts alone would let through February 30, hour 24 or second 60; year 0000 is refused
    // as well.
    if (*year < 1 || !ymd.ok() || *hour > 23 || *minute > 59 || *second > 59) ThrowFormatError(text);
    const auto clockTime = std::chrono::hours(*hour) + std::chrono::minutes(*minute) +
                           std::chrono::seconds(*second) + Microseconds(*fraction);

    // Must come before text[pos] is read, as there is no character left when the zone is absent.
    if (pos == text.size()) {
        const date::local_time<Microseconds> local{date::local_days{ymd}.time_since_epoch() + clockTime};
        return LocalToUtc(local);
    }
    std::chrono::minutes offset{0};
    if (text[pos] == 'Z') {
        ++pos;
    } else if (text[pos] == '+' || text[pos] == '-') {
        const int sign = text[pos] == '-' ? -1 : 1;
        ++pos;
        const auto offsetHours = ReadDigits(text, pos, 2);
        // The result is ignored because the colon is optional: +05:30 and +0530 both pass.
        if (offsetHours) ReadChar(text, pos, ':');
        const auto offsetMinutes = offsetHours ? ReadDigits(text, pos, 2) : std::nullopt;
        if (!offsetMinutes || *offsetHours > 23 || *offsetMinutes > 59) ThrowFormatError(text);
        offset = sign * (std::chrono::hours(*offsetHours) + std::chrono::minutes(*offsetMinutes));
    } else {
        ThrowFormatError(text);
    }
    // Rejects anything after a complete zone, such as "Zx".
    if (pos != text.size()) ThrowFormatError(text);
    // The offset is subtracted because local time is UTC plus offset: 12:00+02:00 is 10:00 UTC.
    return std::chrono::sys_time<Microseconds>{date::sys_days{ymd}.time_since_epoch() + clockTime - offset};
}

}  // namespace

std::chrono::system_clock::time_point TimeUtils::LocalToUniversal(const platform::json::DateTime& time) {
    if (time.HasZone) return time.Time;
    // Floor rather than truncation keeps the remainder non-negative before 1970 too; the remainder
    // is added back after the conversion, so no precision is lost.
    const auto whole = std::chrono::floor<Microseconds>(time.Time);
    const date::local_time<Microseconds> local{whole.time_since_epoch()};
    return LocalToUtc(local) + (time.Time - whole);
}

std::chrono::system_clock::time_point TimeUtils::LocalClock(const platform::json::DateTime& time) {
    if (!time.HasZone) return time.Time;
    // One offset lookup is enough here, unlike in LocalToUtc, because the moment itself is already
    // known.
    return time.Time + engine::DeviceClock::LocalUtcOffset(time.Time);
}

namespace {

// In microseconds, which hold every moment of years 1 to 9999 (nanoseconds do not).
int SecondsSince(std::chrono::sys_time<Microseconds> time) {
    const auto now = std::chrono::time_point_cast<Microseconds>(engine::DeviceClock::UtcNow());
    // A future moment gives a negative count. An int of seconds spans about 68 years, so a
    // timestamp from year 1 saturates.
    return Saturate(std::chrono::duration_cast<std::chrono::seconds>(now - time).count());
}

// The first run of digits directly followed by `unit`, as an int; 0 when there is none or its
// value does not fit.
std::int64_t FirstCountBefore(std::string_view text, char unit) {
    std::size_t pos = 0;
    while (pos < text.size()) {
        if (!IsAsciiDigit(text[pos])) {
            ++pos;
            continue;
        }
        const std::size_t start = pos;
        while (pos < text.size() && IsAsciiDigit(text[pos])) ++pos;
        // A run followed by something else is skipped whole: looking for 's' in "5m 30s" passes
        // over 5 and finds 30.
        if (pos < text.size() && text[pos] == unit) {
            std::int64_t value = 0;
            for (std::size_t i = start; i < pos; ++i) {
                value = value * 10 + (text[i] - '0');
                // Checked after each digit, so a long run cannot overflow the 64-bit value. It
                // also ends the search: later runs are not considered.
                if (value > std::numeric_limits<int>::max()) return 0;
            }
            return value;
        }
    }
    return 0;
}

}  // namespace

// Widened before multiplying: 600000 hours are 2160000000 seconds, beyond an int.
int TimeUtils::HoursToSeconds(int hours) { return Saturate(static_cast<std::int64_t>(hours) * 3600); }

float TimeUtils::SecondsToHours(int seconds) { return static_cast<float>(seconds) / 3600.0f; }

float TimeUtils::SecondsToMinutes(int seconds) { return static_cast<float>(seconds / 60); }

std::string TimeUtils::GetFormattedTimeFromSeconds(int totalSeconds) {
    // 90061 splits into 25 hours, 1 minute and 1 second. A negative count makes no part positive,
    // so nothing is appended.
    const int totalHours = totalSeconds / 3600;
    const int minutes = totalSeconds % 3600 / 60;
    const int seconds = totalSeconds % 60;
    std::string text;
    if (totalHours > 0) text = AppendPart(std::move(text), totalHours, 'h', true);
    if (minutes > 0) text = AppendPart(std::move(text), minutes, 'm', true);
    if (seconds > 0) text = AppendPart(std::move(text), seconds, 's', false);
    // Needed when the seconds are 0: 3600 leaves "1h " with its separating blank.
    return TrimmedEnd(std::move(text));
}

std::string TimeUtils::GetFormattedTimeDaysFromSeconds(int totalSeconds) {
    const int days = totalSeconds / 86400;
    const int hours = totalSeconds % 86400 / 3600;
    // The total can be used directly, since whole days are also whole hours and vanish in the
    // remainder.
    const int minutes = totalSeconds % 3600 / 60;
    const int seconds = totalSeconds % 60;
    std::string text;
    if (days > 0) text = AppendPart(std::move(text), days, 'd', true);
    if (hours > 0) text = AppendPart(std::move(text), hours, 'h', true);
    if (minutes > 0) text = AppendPart(std::move(text), minutes, 'm', true);
    if (seconds > 0) text = AppendPart(std::move(text), seconds, 's', false);
    return TrimmedEnd(std::move(text));
}

int TimeUtils::GetSecondsFromDateTimeString(std::string_view timestamp) {
    return SecondsSince(ParseTimestamp(timestamp));
}

int TimeUtils::GetSecondsFromDateTime(std::chrono::system_clock::time_point time) {
    return SecondsSince(std::chrono::time_point_cast<Microseconds>(time));
}

int TimeUtils::ParseTimeStringToSeconds(std::string_view timeString) {
    // Each count fits an int, so the product and sum stay far within 64 bits until saturated.
    const std::int64_t total = FirstCountBefore(timeString, 'm') * 60 + FirstCountBefore(timeString, 's');
    return Saturate(total);
}

}  // namespace vxc
