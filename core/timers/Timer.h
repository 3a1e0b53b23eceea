#pragma once
// Timer: one countdown towards an end time, counted on the engine's fixed step; its start asks
// the TimeSynchronizer for one sync of the server clock. TimerManager adds timers to its own
// object and finds them by kind and id; readers keep an engine::Ref<Timer>, since recreating a
// kind destroys its timers.
//
// - Init (once, right after AddComponent) stores the id, the kind and the clock, then starts
//   towards the end time. Starting: SecondsLeft = end time - device UTC now (the clock's offset
//   cancels). An end already past makes the timer invalid: stopped at 0, its end raised 1.1 s
//   (real time) after the start, unless it is restarted towards a future end before then.
// - When the component starts it asks its clock for one sync (one server call).
// - Each fixed step while running takes the whole seconds elapsed off SecondsLeft and keeps the
//   fraction for the next step, so a long countdown ends on time. Elapsed time is read on the
//   device's UTC clock: a new server-clock offset is no time passing. At or below 0 it stops at
//   0 and raises OnTimerEnd (kind, id) 1 s (real time) later.
// - Resume counts on from the resume: the paused time is not taken off.
// - UpdateTime restarts towards a new end from any state; a pending end of the earlier countdown
//   is dropped, so no end is raised for a timer that runs again.
// - A timer that is destroyed or disabled before its end routine finishes raises nothing.
// Main thread only.

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

#include "core/timers/TimerType.h"
#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Ref.h"
#include "engine/Routine.h"

namespace vxc {

class TimeSynchronizer;

class Timer : public engine::Component {
public:
    using TimePoint = std::chrono::system_clock::time_point;

    // Seconds between reaching 0 and the end event.
    static constexpr double END_DELAY_SECONDS = 1.0;
    // Seconds before an already expired timer starts its end (which then takes END_DELAY_SECONDS).
    static constexpr double INVALID_END_DELAY_SECONDS = 0.1;

    // Raised with (kind, id); the manager's end handling is subscribed first.
    engine::Event<TimerType, const std::string&> OnTimerEnd;

    // timeSynchronizer may be null: the device's UTC clock then serves.
    void Init(std::string instanceId, TimePoint endTime, TimerType timerType,
              TimeSynchronizer* timeSynchronizer);
    void UpdateTime(TimePoint endTime);
    // Overwrites the seconds left only; a running timer at or below 0 ends at its next step.
    void UpdateTimeLeft(float secondsLeft);
    void Pause();
    // Counts again when seconds are left.
    void Resume();

    const std::string& InstanceId() const { return _instanceId; }
    // A float steps by two seconds above about 194 days: long countdowns read WholeSecondsLeft.
    float SecondsLeft() const { return static_cast<float>(_secondsLeft); }
    // The seconds left rounded down, exact for any countdown.
    std::int64_t WholeSecondsLeft() const;
    bool IsInvalid() const { return _isInvalid; }
    TimePoint EndTime() const { return _endTime; }
    TimerType Type() const { return _timerType; }
    bool IsRunning() const { return _isRunning; }

protected:
    engine::Routine StartRoutine() override;
    void FixedUpdate() override;

private:
    void TryStartTimer(TimePoint endTime);
    void DecrementTime();
    TimePoint ClockNow() const;
    void StopPendingEnds();
    engine::Routine InvalidOnTimerEnd();
    engine::Routine OnTimerEndRoutine();

    std::string _instanceId;
    // A double: a float cannot take one second off a countdown of more than about 194 days.
    double _secondsLeft = 0.0;
    TimerType _timerType = TimerType::None;
    bool _isInvalid = false;
    TimePoint _endTime{};
    // Elapsed clock time not yet taken off, in whole microseconds so that no step is lost to
    // rounding; may be negative after the server clock was set back.
    std::int64_t _timeAccumulatorMicros = 0;
    TimePoint _lastUpdateTime{};
    bool _isRunning = false;
    std::optional<engine::RoutineHandle> _invalidOnTimerEndCR;
    std::optional<engine::RoutineHandle> _onTimerEndCR;
    engine::Ref<TimeSynchronizer> _timeSynchronizer;
};

}  // namespace vxc
