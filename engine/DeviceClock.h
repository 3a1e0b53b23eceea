#pragma once
// The device's UTC wall clock and local time zone offset, injectable for tests.
//
// By default UtcNow() is the system clock. After Set(t), UtcNow() is t plus the real time
// the current engine's clock moved since (so with a ManualClock it advances with the
// frames and with AdvanceRealTime, and stands still between them); Advance shifts it.
// UseSystemClock() returns to the system clock. The local offset is the system zone's
// unless one was set.

#include <chrono>
#include <optional>

namespace vxc::engine {

class DeviceClock {
public:
    using TimePoint = std::chrono::system_clock::time_point;

    static TimePoint UtcNow();
    static void Set(TimePoint utcNow);
    static void Advance(std::chrono::microseconds amount);
    static void UseSystemClock();
    static bool IsInjected();

    // Offset of device-local time from UTC at the given instant (local = utc + offset).
    static std::chrono::minutes LocalUtcOffset(TimePoint utc);
    static void SetLocalUtcOffset(std::optional<std::chrono::minutes> offset);
};

}  // namespace vxc::engine
