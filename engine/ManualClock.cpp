/*
 * Keeps time in whole microseconds and moves it only when asked, rejecting negative amounts before
 * anything changes.
 */
#include "engine/ManualClock.h"

#include <stdexcept>

namespace vxc::engine {

ManualClock::ManualClock(double frameStepSeconds) : _stepMicros(0) { SetFrameStep(frameStepSeconds); }

void ManualClock::SetFrameStep(double seconds) {
    std::int64_t micros = SecondsToMicros(seconds);
    if (micros < 0) throw std::invalid_argument("ManualClock: the frame step must not be negative");
    _stepMicros = micros;
}

void ManualClock::AdvanceRealTime(double seconds) {
    std::int64_t micros = SecondsToMicros(seconds);
    if (micros < 0) throw std::invalid_argument("ManualClock: real time cannot go back");
    _nowMicros += micros;
}

std::int64_t ManualClock::BeginFrame() {
    // After AdvanceRealTime(5) and a step of 0.02, real time has moved 5.02 seconds but the frame
    // reports 0.02.
    _nowMicros += _stepMicros;
    return _stepMicros;
}

}  // namespace vxc::engine
