#pragma once
// The app's clock: std::chrono::steady_clock; a frame lasts as long as it really took.

#include <chrono>

#include "engine/Clock.h"

namespace vxc::engine {

class SteadyClock : public Clock {
public:
    SteadyClock();
    std::int64_t NowMicros() const override;
    std::int64_t BeginFrame() override;

private:
    std::chrono::steady_clock::time_point _start;
    std::int64_t _lastFrameMicros = 0;
};

}  // namespace vxc::engine
