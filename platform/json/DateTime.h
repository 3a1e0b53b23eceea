#pragma once
// ISO 8601 date-times of our JSON.
//
// Written in UTC with "Z", seconds always present, and the fraction of a second in as few digits
// as it needs (none for whole seconds): "2026-01-02T03:04:05Z", "2026-01-02T03:04:05.123Z",
// "2026-01-02T03:04:05.000000001Z".
//
// Read: "YYYY-MM-DD", optionally followed by "T" (or a blank) and "hh:mm", ":ss" and a fraction of
// any length (digits past nanoseconds are dropped), then "Z", an offset ("+02:00", "-0530",
// "+02") or no zone at all, which is read as UTC. Anything else, an impossible date or time, or a
// moment beyond the clock's range gives nothing.

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace vxc::platform::json {

std::string FormatDateTime(std::chrono::system_clock::time_point time);
std::optional<std::chrono::system_clock::time_point> ParseDateTime(std::string_view text);

// A date-time that keeps whether its text named a zone ("Z" or an offset), for members whose
// readers take a text without one as another zone than UTC (device-local time, say).
struct DateTime {
    // With a zone: the moment. Without one: the clock reading as written, held as if it were UTC.
    std::chrono::system_clock::time_point Time{};
    bool HasZone = true;

    bool operator==(const DateTime&) const = default;
};

// As FormatDateTime, without the "Z" when the value has no zone, so the form round-trips.
std::string FormatDateTime(const DateTime& time);
// As ParseDateTime, keeping whether the text named a zone.
std::optional<DateTime> ParseZonedDateTime(std::string_view text);

}  // namespace vxc::platform::json
