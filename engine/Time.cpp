/*
 * Reads and sets the time values of the current engine; it keeps none itself. Whole microseconds
 * are converted to seconds only on the way out, so rounding in the floating-point forms never
 * feeds back into the stored time.
 */
#include "engine/Time.h"

#include "engine/EngineState.h"

namespace vxc::engine {
namespace {
// For example, 20000 microseconds give 0.02.
double Seconds(std::int64_t micros) { return static_cast<double>(micros) / 1e6; }
}  // namespace

float Time::deltaTime() { return static_cast<float>(Seconds(deltaTimeMicros())); }

std::int64_t Time::deltaTimeMicros() {
    auto& state = EngineState::Current();
    return state.inFixedStep ? state.fixedDeltaMicros : state.deltaMicros;
}

float Time::unscaledDeltaTime() {
    return static_cast<float>(Seconds(EngineState::Current().unscaledDeltaMicros));
}

float Time::timeScale() { return EngineState::Current().timeScale; }

void Time::SetTimeScale(float scale) {
    // Written as a negated comparison so that NaN, which fails every >=, is refused too.
    if (!(scale >= 0)) {
        Debug::LogError("[Time] SetTimeScale: the scale must not be negative");
        return;
    }
    EngineState::Current().timeScale = scale;
}

float Time::fixedDeltaTime() { return static_cast<float>(Seconds(EngineState::Current().fixedDeltaMicros)); }

void Time::SetFixedDeltaTime(float seconds) {
    std::int64_t micros = SecondsToMicros(seconds);
    // Checked after the conversion, so a positive step that comes out as 0 microseconds is refused
    // as well.
    if (micros <= 0) {
        Debug::LogError("[Time] SetFixedDeltaTime: the step must be above 0");
        return;
    }
    EngineState::Current().fixedDeltaMicros = micros;
}

double Time::time() { return Seconds(timeMicros()); }
std::int64_t Time::timeMicros() { return EngineState::Current().gameMicros; }
double Time::unscaledTime() { return Seconds(EngineState::Current().frameRealMicros); }
double Time::realtimeSinceStartup() { return Seconds(realtimeMicros()); }
// Asks the clock at each call, so two calls within one frame can differ, unlike unscaledTime.
std::int64_t Time::realtimeMicros() { return EngineState::Current().clock->NowMicros(); }
std::int64_t Time::frameCount() { return EngineState::Current().frameCount; }

}  // namespace vxc::engine
