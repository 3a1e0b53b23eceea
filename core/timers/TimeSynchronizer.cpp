/*
 * Learns how far the server clock is from the device clock and adds that offset to device time. A
 * repeated invocation requests the timer variables, the success callback updates the offset, and
 * GetCurrentTime applies it on each read. The callback depends on state left by earlier replies:
 * the current offset, the history and the previous server time.
 */
#include "core/timers/TimeSynchronizer.h"

#include <cmath>
#include <exception>

#include "core/common/TimeUtils.h"
#include "core/screens/ScreenManager.h"
#include "core/timers/TimerServerCalls.h"
#include "engine/DeviceClock.h"
#include "engine/Ref.h"

namespace vxc {
namespace {

using Milliseconds = std::chrono::duration<double, std::milli>;

// Goes through whole microseconds to keep fractions of a millisecond: 1.5 ms becomes 1500.
std::chrono::microseconds OffsetOf(float milliseconds) {
    return std::chrono::microseconds(std::llround(static_cast<double>(milliseconds) * 1000.0));
}

}  // namespace

TimeSynchronizer::TimeSynchronizer() : _apiReferenceTime(engine::DeviceClock::UtcNow()) {}

void TimeSynchronizer::Awake() { StartSyncingTime(); }

void TimeSynchronizer::OnDestroy() { CancelInvoke(PERIODIC_TIME_SYNC); }

void TimeSynchronizer::StartSyncingTime() {
    // The name is registered first because InvokeRepeating refers to the routine by that name.
    RegisterInvocable(PERIODIC_TIME_SYNC, [this] { PeriodicTimeSync(); });
    const double seconds = static_cast<double>(_syncInterval) / 1000.0;
    InvokeRepeating(PERIODIC_TIME_SYNC, seconds, seconds);
}

TimeSynchronizer::TimePoint TimeSynchronizer::GetCurrentTime() const {
    return AdjustTimeWithServer(engine::DeviceClock::UtcNow());
}

TimeSynchronizer::TimePoint TimeSynchronizer::AdjustTimeWithServer(TimePoint timeToAdjust) const {
    return timeToAdjust + OffsetOf(_timeOffsetMilliseconds);
}

engine::Task<void> TimeSynchronizer::UpdateApiReferenceTime() {
    if (!TimerServerCalls::GetTimerVariables) co_return;
    // The callbacks hold this reference instead of a bare pointer, so a reply arriving after
    // destruction is dropped.
    const engine::Ref<TimeSynchronizer> self(this);
    engine::Task<std::shared_ptr<vxc::TimeData>> call;
    std::string setUpError;
    try {
        call = TimerServerCalls::GetTimerVariables(
            [self](const std::shared_ptr<vxc::TimeData>& timeData) {
                if (self) self->OnGetTimerVariablesSuccess(timeData);
            },
            [self](const std::string& errorMessage) {
                if (self) self->OnGetTimerVariablesError(errorMessage);
            });
    } catch (const std::exception& error) {
        // The facade could not be set up: as failed as a call can be.
        setUpError = error.what();
    }
    if (!call.Valid()) {
        OnGetTimerVariablesError(setUpError);
        co_return;
    }
    // Binding to the lifetime keeps the assignment from running on a destroyed component.
    _timeData = co_await call.BoundTo(Lifetime());
}

engine::Task<void> TimeSynchronizer::PeriodicTimeSync() { co_await UpdateApiReferenceTime(); }

void TimeSynchronizer::OnGetTimerVariablesSuccess(const std::shared_ptr<vxc::TimeData>& timeData) {
    if (!timeData) return;
    // A server time without a zone is the device's local clock time.
    const TimePoint serverTime = TimeUtils::LocalToUniversal(timeData->CurrentTime);
    _apiReferenceTime = serverTime;
    // Positive when the server is ahead: server 12:00:05 against device 12:00:03 gives 2000.
    const float fresh = static_cast<float>(Milliseconds(serverTime - engine::DeviceClock::UtcNow()).count());

    if (_timeOffsetMilliseconds == 0.0f) {
        _timeOffsetMilliseconds = fresh;
        _lastApiCallTime = serverTime;
        return;
    }

    // The outgoing offset is recorded, not the fresh one. This also means the history has at least
    // one entry when the mean below divides by its size.
    _timeOffsets.push_back(_timeOffsetMilliseconds);
    if (_timeOffsets.size() > MAX_TIME_OFFSETS) _timeOffsets.erase(_timeOffsets.begin());

    // The reply before is at least one reply old here, so the gap never starts from min().
    const bool late =
        _lastApiCallTime == TimePoint::min() || Milliseconds(serverTime - _lastApiCallTime).count() >
                                                    static_cast<double>(_syncInterval + 0.1f * _syncInterval);
    if (late) {
        float sum = 0.0f;
        for (float offset : _timeOffsets) sum += offset;
        const float average = sum / static_cast<float>(_timeOffsets.size());
        // With a history of 100, 200 and 300 the mean is 200 and the threshold 180: a fresh value
        // of 150 sets the offset to 200, while 190 leaves it at 300.
        if (average + (-0.1f * average) > fresh) _timeOffsetMilliseconds = average;
    } else {
        _timeOffsetMilliseconds = fresh;
    }
    // Updated only after the gap was measured; set earlier, the gap would be 0 and no reply would
    // count as late.
    _lastApiCallTime = serverTime;
}

void TimeSynchronizer::OnGetTimerVariablesError(const std::string& errorMessage) {
    ScreenManager::ShowError(errorMessage);
}

}  // namespace vxc
