#pragma once
// Durations and date-time texts shown to the player or read from the server. Texts use fixed,
// culture-invariant formats; "now" is the engine's device UTC clock (injectable in tests), and
// a date-time without a zone is read in the device's local zone, never the TZ environment.

#include <chrono>
#include <string>
#include <string_view>

#include "platform/json/DateTime.h"

namespace vxc {

class TimeUtils final {
public:
    TimeUtils() = delete;

    // hours × 3600, saturated to the int range.
    static int HoursToSeconds(int hours);
    // seconds ÷ 3600 in floating point.
    static float SecondsToHours(int seconds);
    // The whole minutes (truncated), as a float: 90 gives 1.
    static float SecondsToMinutes(int seconds);

    // "25h 1m 1s": total hours, minutes and seconds, each part only when above 0; the empty
    // text for 0 or a negative count.
    static std::string GetFormattedTimeFromSeconds(int totalSeconds);
    // "1d 1h 1m 1s": days kept apart, otherwise as GetFormattedTimeFromSeconds.
    static std::string GetFormattedTimeDaysFromSeconds(int totalSeconds);

    // Seconds from the moment in `timestamp` to now (positive for a past moment), as
    // GetSecondsFromDateTime. The text must be exactly "yyyy-MM-ddTHH:mm:ss.ffffff" (six
    // fraction digits) followed by "Z", an offset "+hh:mm" / "-hh:mm" / "+hhmm" / "-hhmm", or
    // nothing (then the moment is device-local time). Throws std::invalid_argument for any
    // other text.
    static int GetSecondsFromDateTimeString(std::string_view timestamp);
    // The device's current UTC time minus `time`, in whole seconds truncated toward zero,
    // saturated to the int range.
    static int GetSecondsFromDateTime(std::chrono::system_clock::time_point time);

    // The UTC moment of a date-time read from the server: the moment it names when it was written
    // with a zone, else its clock reading taken as device-local time.
    static std::chrono::system_clock::time_point LocalToUniversal(const platform::json::DateTime& time);
    // The device-local clock reading of a date-time (held as if it were UTC): as written when it
    // names no zone, else the device's clock reading at the moment it names.
    static std::chrono::system_clock::time_point LocalClock(const platform::json::DateTime& time);

    // Minutes × 60 + seconds, from the first run of digits followed by "m" and the first run
    // followed by "s", each anywhere in the text ("5m 30s" gives 330). A part that is absent or
    // whose digits exceed the int range counts 0; the sum saturates at the int maximum.
    // Digits are 0-9.
    static int ParseTimeStringToSeconds(std::string_view timeString);
};

}  // namespace vxc
