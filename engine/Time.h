#pragma once
// Time of the current engine, read during and between frames. Game ("scaled") time moves
// by the frame's unscaled length times timeScale; everything is kept in whole
// microseconds (the *Micros forms), the float/double forms are views of those.
// - deltaTime: scaled length of this frame; inside FixedUpdate, the fixed step.
// - unscaledDeltaTime: the clock's length of this frame.
// - time: scaled time since start at the start of this frame.
// - unscaledTime: real time at the start of this frame; realtimeSinceStartup: real time now.
// - fixedDeltaTime: the fixed step, 0.02 s unless set.
// Throws std::logic_error without an engine.

#include <cstdint>

namespace vxc::engine {

class Time {
public:
    static float deltaTime();
    static float unscaledDeltaTime();
    static float timeScale();
    // Negative scales are refused with an error; 0 pauses game time.
    static void SetTimeScale(float scale);
    static float fixedDeltaTime();
    // Refused with an error unless above 0.
    static void SetFixedDeltaTime(float seconds);
    static double time();
    static double unscaledTime();
    static double realtimeSinceStartup();
    static std::int64_t frameCount();

    static std::int64_t deltaTimeMicros();
    static std::int64_t timeMicros();
    static std::int64_t realtimeMicros();
};

}  // namespace vxc::engine
