/*
 * Turns a timer's remaining seconds into text and repeats this in a coroutine until no time is
 * left. Init stores the timer and may call StartRunning, which replaces a running DisplayUpdate
 * with a fresh one. The stored routine handle doubles as a restart mark: StopRunning keeps it, so
 * OnEnable starts the refresh again, while Clear and the routine's own end drop it.
 */
#include "core/timers/TimerDisplay.h"

#include <fmt/format.h>

#include <cmath>
#include <cstdint>

namespace vxc {

std::string TimerDisplay::FormatTimeLeft(float secondsLeft) {
    // Floored before it is split, so the parts agree: 3661.9 becomes 3661, then 1 hour, 61 % 60 =
    // 1 minute and 1 second. Zero or less gives "0s".
    const std::int64_t total = secondsLeft > 0.0f ? static_cast<std::int64_t>(std::floor(secondsLeft)) : 0;
    const std::int64_t hours = total / 3600;
    const std::int64_t minutes = total / 60 % 60;
    const std::int64_t seconds = total % 60;
    std::string text;
    if (hours > 0) text += fmt::format(fmt::runtime(HOURS_FORMAT), hours);
    if (minutes > 0 || hours > 0) text += fmt::format(fmt::runtime(MINUTES_FORMAT), minutes);
    text += fmt::format(fmt::runtime(SECONDS_FORMAT), seconds);
    return text;
}

void TimerDisplay::Init(Timer* timer, bool autoStart) {
    AssignedTimer = timer;
    if (autoStart) StartRunning();
}

void TimerDisplay::StartRunning() {
    if (_displayUpdateRoutine) StopCoroutine(*_displayUpdateRoutine);
    _wait = _updateInterval > 0.0f ? _updateInterval : DEFAULT_UPDATE_INTERVAL;
    _displayUpdateRoutine = StartCoroutine(DisplayUpdate(_wait));
    // Ended at once (nothing to show) or refused (inactive): no handle to restart from.
    if (!_displayUpdateRoutine->IsRunning()) _displayUpdateRoutine.reset();
}

void TimerDisplay::StopRunning() {
    if (_displayUpdateRoutine) StopCoroutine(*_displayUpdateRoutine);
}

void TimerDisplay::Clear() {
    StopRunning();
    _displayUpdateRoutine.reset();
    AssignedTimer = nullptr;
    if (engine::Text* text = _timerText.Get()) text->SetText("");
}

void TimerDisplay::OnEnable() {
    if (_displayUpdateRoutine) StartRunning();
}

engine::Routine TimerDisplay::DisplayUpdate(double waitSeconds) {
    while (true) {
        // Read anew each round, so a timer swapped or destroyed during the wait is noticed at the
        // next refresh.
        const Timer* timer = AssignedTimer.Get();
        if (timer == nullptr || !(timer->SecondsLeft() > 0.0f)) break;
        if (engine::Text* text = _timerText.Get()) text->SetText(FormatTimeLeft(timer->SecondsLeft()));
        co_await engine::WaitForSecondsRealtime(waitSeconds);
    }
    _displayUpdateRoutine.reset();
}

}  // namespace vxc
