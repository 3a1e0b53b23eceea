#include "core/timers/Timer.h"

#include <cmath>
#include <exception>
#include <utility>

#include "core/timers/TimeSynchronizer.h"
#include "engine/DeviceClock.h"
#include "engine/Log.h"

namespace vxc {
namespace {

constexpr std::int64_t MICROS_PER_SECOND = 1'000'000;

// Whole seconds in micros, rounded towards minus infinity.
std::int64_t FloorSeconds(std::int64_t micros) {
    std::int64_t whole = micros / MICROS_PER_SECOND;
    if (micros % MICROS_PER_SECOND < 0) --whole;
    return whole;
}

}  // namespace

void Timer::Init(std::string instanceId, TimePoint endTime, TimerType timerType,
                 TimeSynchronizer* timeSynchronizer) {
    _instanceId = std::move(instanceId);
    _timeSynchronizer = timeSynchronizer;
    _timerType = timerType;
    _lastUpdateTime = ClockNow();
    TryStartTimer(endTime);
}

void Timer::UpdateTime(TimePoint endTime) { TryStartTimer(endTime); }

void Timer::UpdateTimeLeft(float secondsLeft) { _secondsLeft = secondsLeft; }

std::int64_t Timer::WholeSecondsLeft() const {
    return _secondsLeft > 0.0 ? static_cast<std::int64_t>(std::floor(_secondsLeft)) : 0;
}

void Timer::Pause() { _isRunning = false; }

void Timer::Resume() {
    if (_secondsLeft <= 0.0 || _isRunning) return;
    // The paused time is not counted.
    _lastUpdateTime = ClockNow();
    _isRunning = true;
}

Timer::TimePoint Timer::ClockNow() const {
    // Elapsed time is the same on the server clock and on the device clock, except that a new
    // offset would count as time passing: a device whose clock is an hour off would see its
    // running timers end at the first sync. So the count reads the device clock.
    return engine::DeviceClock::UtcNow();
}

void Timer::TryStartTimer(TimePoint endTime) {
    _endTime = endTime;
    // The clock's offset would be added to both sides: only the device clock matters.
    const auto left = std::chrono::duration<double>(endTime - engine::DeviceClock::UtcNow());
    _secondsLeft = left.count();
    // Counting starts afresh: a stopped timer's last reading may be long past.
    _timeAccumulatorMicros = 0;
    _lastUpdateTime = ClockNow();
    if (_secondsLeft < 0.0) {
        _isInvalid = true;
        _isRunning = false;
        _secondsLeft = 0.0;
        if (_onTimerEndCR) StopCoroutine(*std::exchange(_onTimerEndCR, std::nullopt));
        if (!_invalidOnTimerEndCR || !_invalidOnTimerEndCR->IsRunning()) {
            _invalidOnTimerEndCR = StartCoroutine(InvalidOnTimerEnd());
        }
        return;
    }
    _isInvalid = false;
    _isRunning = true;
    StopPendingEnds();
}

void Timer::StopPendingEnds() {
    if (_invalidOnTimerEndCR) StopCoroutine(*std::exchange(_invalidOnTimerEndCR, std::nullopt));
    if (_onTimerEndCR) StopCoroutine(*std::exchange(_onTimerEndCR, std::nullopt));
}

engine::Routine Timer::StartRoutine() {
    // The count reads the device clock, so the new offset needs no fresh reading afterwards.
    TimeSynchronizer* clock = _timeSynchronizer.Get();
    if (clock == nullptr) co_return;
    try {
        co_await clock->UpdateApiReferenceTime();
    } catch (const engine::TaskCanceled&) {
        // The clock went away meanwhile.
    } catch (const std::exception& error) {
        engine::Debug::LogError(std::string("[Timer] Start: ") + error.what());
    }
}

void Timer::FixedUpdate() {
    if (_isRunning) DecrementTime();
}

void Timer::DecrementTime() {
    const TimePoint now = ClockNow();
    _timeAccumulatorMicros +=
        std::chrono::duration_cast<std::chrono::microseconds>(now - _lastUpdateTime).count();
    _lastUpdateTime = now;

    const std::int64_t whole = FloorSeconds(_timeAccumulatorMicros);
    if (whole > 0) {
        _secondsLeft -= static_cast<double>(whole);
        _timeAccumulatorMicros -= whole * MICROS_PER_SECOND;
    }
    if (_secondsLeft <= 0.0) {
        _isRunning = false;
        _secondsLeft = 0.0;
        _onTimerEndCR = StartCoroutine(OnTimerEndRoutine());
    }
}

engine::Routine Timer::InvalidOnTimerEnd() {
    co_await engine::WaitForSecondsRealtime(INVALID_END_DELAY_SECONDS);
    _onTimerEndCR = StartCoroutine(OnTimerEndRoutine());
    _invalidOnTimerEndCR.reset();
}

engine::Routine Timer::OnTimerEndRoutine() {
    co_await engine::WaitForSecondsRealtime(END_DELAY_SECONDS);
    _onTimerEndCR.reset();
    // Copies: a handler may destroy this timer.
    const TimerType timerType = _timerType;
    const std::string instanceId = _instanceId;
    OnTimerEnd.Invoke(timerType, instanceId);
}

}  // namespace vxc
