/*
 * Measures microseconds from its own construction; each BeginFrame returns the time since the
 * previous one, and the first counts from construction.
 */
#include "engine/SteadyClock.h"

namespace vxc::engine {

SteadyClock::SteadyClock() : _start(std::chrono::steady_clock::now()) {}

std::int64_t SteadyClock::NowMicros() const {
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - _start)
        .count();
}

std::int64_t SteadyClock::BeginFrame() {
    std::int64_t now = NowMicros();
    std::int64_t length = now - _lastFrameMicros;
    _lastFrameMicros = now;
    return length;
}

}  // namespace vxc::engine
