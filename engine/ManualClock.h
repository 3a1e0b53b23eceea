#pragma once
// Test clock: every frame lasts exactly `frameStep` of game and real time; real time can
// also be moved alone (AdvanceRealTime), e.g. to test a countdown on real time apart from
// waits on game time.

#include "engine/Clock.h"

namespace vxc::engine {

class ManualClock : public Clock {
public:
    explicit ManualClock(double frameStepSeconds = 0.02);

    void SetFrameStep(double seconds);
    double frameStep() const { return static_cast<double>(_stepMicros) / 1e6; }
    std::int64_t frameStepMicros() const { return _stepMicros; }
    // Moves real time only; the next frame's game time does not include it.
    void AdvanceRealTime(double seconds);

    std::int64_t NowMicros() const override { return _nowMicros; }
    std::int64_t BeginFrame() override;

private:
    std::int64_t _stepMicros;
    std::int64_t _nowMicros = 0;
};

}  // namespace vxc::engine
