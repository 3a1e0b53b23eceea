#pragma once
// TimeSynchronizer: the server clock. It keeps an offset (server minus device, in milliseconds)
// between the device's UTC clock and the server's, learnt from the server's current time in the
// replies to the timer-variables call it makes itself; the timers read their clock from it.
//
// - GetCurrentTime is the device's UTC time plus the offset; before the first reply the offset
//   is 0, so it is the device's UTC time.
// - UpdateApiReferenceTime makes one timer-variables call (TimerServerCalls::GetTimerVariables)
//   and completes when it is done; the reply is read by OnGetTimerVariablesSuccess before the
//   task completes, so an awaiting caller sees the new offset. A failed call shows an Error
//   popup with the call's message and leaves the offset as it was. Without an installed call it
//   completes at once.
// - From its creation it syncs every SYNC_INTERVAL_MILLISECONDS (25 s of game time, the first
//   one 25 s after creation) until it is destroyed.
// - Offset rules for each reply (T = the reply's CurrentTime, fresh = T - device now):
//   an offset of exactly 0 counts as no reply yet: the offset becomes fresh. Otherwise the
//   current offset joins the history (the MAX_TIME_OFFSETS most recent, oldest first); a reply
//   whose T is more than 27,500 ms after the previous reply's takes the history's mean when 0.9
//   times that mean is above fresh and otherwise keeps the offset; a timelier reply takes fresh.
// Only replies to its own calls move the offset: the heartbeat's never do.
// Main thread only.

#include <chrono>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "core/gamedata/TimeData.h"
#include "engine/Component.h"
#include "engine/Task.h"

namespace vxc {

class TimeSynchronizer : public engine::Component {
public:
    using TimePoint = std::chrono::system_clock::time_point;

    static constexpr float SYNC_INTERVAL_MILLISECONDS = 25000.0f;
    static constexpr std::size_t MAX_TIME_OFFSETS = 20;
    // The name of the repeated sync among the component's invocations.
    static constexpr char PERIODIC_TIME_SYNC[] = "PeriodicTimeSync";

    TimeSynchronizer();

    // The server clock: device UTC now plus the offset.
    TimePoint GetCurrentTime() const;
    // timeToAdjust plus the offset.
    TimePoint AdjustTimeWithServer(TimePoint timeToAdjust) const;

    // One sync; see the top of this file. A synchroniser destroyed before the reply cancels the
    // task.
    engine::Task<void> UpdateApiReferenceTime();
    // The offset update for one reply; a null record is ignored.
    void OnGetTimerVariablesSuccess(const std::shared_ptr<vxc::TimeData>& timeData);
    // Shows an Error popup with the message.
    void OnGetTimerVariablesError(const std::string& errorMessage);
    // The repeated sync: awaits UpdateApiReferenceTime.
    engine::Task<void> PeriodicTimeSync();

    float TimeOffsetMilliseconds() const { return _timeOffsetMilliseconds; }
    // Earlier offsets, oldest first.
    const std::vector<float>& TimeOffsets() const { return _timeOffsets; }
    // The server time of the last reply (the device's UTC time at creation).
    TimePoint ApiReferenceTime() const { return _apiReferenceTime; }
    // The server time of the reply before; TimePoint::min() before the first reply.
    TimePoint LastApiCallTime() const { return _lastApiCallTime; }
    // The last record that UpdateApiReferenceTime received; null before.
    const std::shared_ptr<vxc::TimeData>& GetTimeData() const { return _timeData; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void StartSyncingTime();

    TimePoint _apiReferenceTime;
    TimePoint _lastApiCallTime = TimePoint::min();
    float _timeOffsetMilliseconds = 0.0f;
    float _syncInterval = SYNC_INTERVAL_MILLISECONDS;
    std::vector<float> _timeOffsets;
    std::shared_ptr<vxc::TimeData> _timeData;
};

}  // namespace vxc
