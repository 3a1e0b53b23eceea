/*
 * Converts between clock moments and ISO 8601 text. Formatting splits a moment into its calendar
 * day and the nanoseconds within that day; the zone-keeping overload trims the result of the plain
 * one. Parsing walks the text once through a cursor, gathers the parts as integers, checks them as
 * a date and time, and only then computes the moment. ParseDateTime runs the same parse and drops
 * the zone flag.
 */
#include "platform/json/DateTime.h"

#include <cstdint>
#include <cstdio>

namespace vxc::platform::json {

namespace {

using namespace std::chrono;

class Cursor {
public:
    explicit Cursor(std::string_view text) : _text(text) {}

    bool AtEnd() const { return _at == _text.size(); }
    bool Peek(char c) const { return _at < _text.size() && _text[_at] == c; }
    bool PeekDigit() const { return _at < _text.size() && _text[_at] >= '0' && _text[_at] <= '9'; }
    bool Take(char c) {
        if (!Peek(c)) return false;
        ++_at;
        return true;
    }
    // Has no end check of its own, so call it only after a Peek or PeekDigit has succeeded.
    char Next() { return _text[_at++]; }
    // Exactly count digits.
    bool Digits(int count, int& value) {
        // On failure the digits already read stay consumed, so the caller must give up rather than
        // try another form.
        value = 0;
        for (int i = 0; i < count; ++i) {
            if (!PeekDigit()) return false;
            value = value * 10 + (Next() - '0');
        }
        return true;
    }

private:
    std::string_view _text;
    std::size_t _at = 0;
};

}  // namespace

std::string FormatDateTime(system_clock::time_point time) {
    const auto since = duration_cast<nanoseconds>(time.time_since_epoch());
    // Flooring, not truncating, keeps the rest of the day non-negative before 1970: one nanosecond
    // before the epoch falls on 1969-12-31 with 86399999999999 ns left, which prints as
    // 23:59:59.999999999.
    const auto day = floor<days>(sys_time<nanoseconds>(since));
    const year_month_day date{day};
    std::int64_t rest = (sys_time<nanoseconds>(since) - day).count();
    const std::int64_t fraction = rest % 1'000'000'000;
    rest /= 1'000'000'000;
    char buffer[48];
    int length = std::snprintf(buffer, sizeof buffer, "%04d-%02u-%02uT%02d:%02d:%02d",
                               static_cast<int>(date.year()), static_cast<unsigned>(date.month()),
                               static_cast<unsigned>(date.day()), static_cast<int>(rest / 3600),
                               static_cast<int>(rest / 60 % 60), static_cast<int>(rest % 60));
    std::string text(buffer, static_cast<std::size_t>(length));
    if (fraction != 0) {
        // 123000000 gives ".123000000", cut to ".123". The fraction is not zero here, so the
        // trimming stops at a digit before it reaches the point.
        length = std::snprintf(buffer, sizeof buffer, ".%09lld", static_cast<long long>(fraction));
        while (buffer[length - 1] == '0') --length;
        text.append(buffer, static_cast<std::size_t>(length));
    }
    text += 'Z';
    return text;
}

std::string FormatDateTime(const DateTime& time) {
    std::string text = FormatDateTime(time.Time);
    // Relies on the other overload ending its text with "Z".
    if (!time.HasZone) text.pop_back();
    return text;
}

std::optional<system_clock::time_point> ParseDateTime(std::string_view text) {
    const auto read = ParseZonedDateTime(text);
    if (!read) return std::nullopt;
    return read->Time;
}

std::optional<DateTime> ParseZonedDateTime(std::string_view text) {
    Cursor at(text);
    bool hasZone = false;
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
    std::int64_t fraction = 0;
    int offsetMinutes = 0;
    if (!at.Digits(4, y) || !at.Take('-') || !at.Digits(2, mo) || !at.Take('-') || !at.Digits(2, d))
        return std::nullopt;
    // A zone is looked for only after a time, so "2026-01-02Z" fails at the end check below.
    if (at.Take('T') || at.Take('t') || at.Take(' ')) {
        if (!at.Digits(2, h) || !at.Take(':') || !at.Digits(2, mi)) return std::nullopt;
        if (at.Take(':')) {
            if (!at.Digits(2, s)) return std::nullopt;
            if (at.Take('.') || at.Take(',')) {
                if (!at.PeekDigit()) return std::nullopt;
                int scale = 0;
                while (at.PeekDigit()) {
                    const int digit = at.Next() - '0';
                    // Digits past the ninth are still consumed, or the zone after them would not
                    // be found.
                    if (scale < 9) {
                        fraction = fraction * 10 + digit;
                        ++scale;
                    }
                }
                // Scales a short fraction to nanoseconds: ".5" becomes 500000000.
                for (; scale < 9; ++scale) fraction *= 10;
            }
        }
        if (at.Take('Z') || at.Take('z')) {
            hasZone = true;
        } else if (at.Peek('+') || at.Peek('-')) {
            hasZone = true;
            const int sign = at.Next() == '-' ? -1 : 1;
            int oh = 0, om = 0;
            if (!at.Digits(2, oh)) return std::nullopt;
            const bool colon = at.Take(':');
            // Minutes may be left out only together with their colon: "+02" passes, "+02:" does
            // not.
            if ((colon || at.PeekDigit()) && !at.Digits(2, om)) return std::nullopt;
            if (oh > 23 || om > 59) return std::nullopt;
            offsetMinutes = sign * (oh * 60 + om);
        }
    }
    if (!at.AtEnd()) return std::nullopt;
    const year_month_day date{year{y}, month{static_cast<unsigned>(mo)}, day{static_cast<unsigned>(d)}};
    if (!date.ok() || h > 23 || mi > 59 || s > 59) return std::nullopt;

    // Local time minus its offset is UTC: 03:04:05+02:00 becomes 01:04:05. The day count is
    // widened first so the multiplication runs in 64 bits.
    const std::int64_t seconds =
        static_cast<std::int64_t>(sys_days(date).time_since_epoch().count()) * 86400 + h * 3600 + mi * 60 +
        s - offsetMinutes * 60;
    // Keep a whole second of margin so the fraction cannot overflow the clock either.
    const std::int64_t limit = duration_cast<std::chrono::seconds>(system_clock::duration::max()).count() - 1;
    // Must come before the conversion to the clock's own unit, which could overflow.
    if (seconds > limit || seconds < -limit) return std::nullopt;
    return DateTime{
        system_clock::time_point(duration_cast<system_clock::duration>(std::chrono::seconds(seconds)) +
                                 duration_cast<system_clock::duration>(nanoseconds(fraction))),
        hasZone};
}

}  // namespace vxc::platform::json
