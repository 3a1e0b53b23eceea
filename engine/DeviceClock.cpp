/*
 * Answers with the system time until a time is injected, and from then on with a base plus the
 * movement of the engine's clock. The mutex keeps the base and the clock reading taken with it in
 * step across threads. The local offset is a separate override, which UseSystemClock leaves in
 * place.
 */
#include "engine/DeviceClock.h"

#include <ctime>
#include <mutex>

#include "engine/Engine.h"

namespace vxc::engine {
namespace {

struct DeviceClockState {
    std::mutex mutex;
    bool injected = false;
    DeviceClock::TimePoint base;
    std::int64_t realAtSet = 0;
    std::optional<std::chrono::minutes> localOffset;
};

DeviceClockState& State() {
    static DeviceClockState state;
    return state;
}

// Without an engine this yields 0, so a time set then stands still until one exists.
std::int64_t EngineRealMicros() { return Engine::HasCurrent() ? Engine::Current().clock().NowMicros() : 0; }

}  // namespace

DeviceClock::TimePoint DeviceClock::UtcNow() {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    if (!state.injected) return std::chrono::system_clock::now();
    // Set at a reading of 2000000 and read at 5000000, the result is the base plus 3 seconds.
    auto moved = std::chrono::microseconds(EngineRealMicros() - state.realAtSet);
    return state.base + std::chrono::duration_cast<std::chrono::system_clock::duration>(moved);
}

void DeviceClock::Set(TimePoint utcNow) {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    state.injected = true;
    state.base = utcNow;
    state.realAtSet = EngineRealMicros();
}

void DeviceClock::Advance(std::chrono::microseconds amount) {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    // The present system time becomes the base first, since there is nothing injected to shift
    // yet.
    if (!state.injected) {
        state.injected = true;
        state.base = std::chrono::system_clock::now();
        state.realAtSet = EngineRealMicros();
    }
    // Only the base moves; realAtSet stays, so time elapsed since Set still counts.
    state.base += std::chrono::duration_cast<std::chrono::system_clock::duration>(amount);
}

void DeviceClock::UseSystemClock() {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    state.injected = false;
}

bool DeviceClock::IsInjected() {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    return state.injected;
}

std::chrono::minutes DeviceClock::LocalUtcOffset(TimePoint utc) {
    {
        auto& state = State();
        std::lock_guard lock(state.mutex);
        if (state.localOffset) return *state.localOffset;
    }
    std::time_t seconds = std::chrono::system_clock::to_time_t(utc);
    std::tm local{};
    localtime_r(&seconds, &local);
    // A zone 19800 seconds ahead gives 330 minutes; a part of a minute is cut off.
    return std::chrono::duration_cast<std::chrono::minutes>(std::chrono::seconds(local.tm_gmtoff));
}

void DeviceClock::SetLocalUtcOffset(std::optional<std::chrono::minutes> offset) {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    state.localOffset = offset;
}

}  // namespace vxc::engine
