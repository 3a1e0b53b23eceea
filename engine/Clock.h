#pragma once
// The source of the engine's frame times: real in the app (SteadyClock), manual in tests
// (ManualClock). Times are whole microseconds so sums of frame steps stay exact.

#include <cstdint>

namespace vxc::engine {

class Clock {
public:
    virtual ~Clock() = default;
    // Real time since the clock began, monotonic; may move within a frame.
    virtual std::int64_t NowMicros() const = 0;
    // Called once at the start of every frame: the unscaled length of the frame.
    virtual std::int64_t BeginFrame() = 0;
};

// Converts seconds to whole microseconds, rounded to nearest.
std::int64_t SecondsToMicros(double seconds);

}  // namespace vxc::engine
