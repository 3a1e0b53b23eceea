#pragma once
// TimerDisplay: writes a timer's seconds left into a text widget as "1h 1m 1s", refreshed every
// _updateInterval seconds of real time. Hours are whole total hours; minutes are shown when
// above 0 or when hours are; seconds always ("59s", "1m 0s", "1h 0m 0s"); the fraction of a
// second is dropped. The refresh stops, leaving the text as it was, once the timer shows no time
// left or is destroyed (its kind was recreated). A display enabled again after it ran restarts
// the refresh. Main thread only.

#include <optional>
#include <string>

#include "core/timers/Timer.h"
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/ui/Text.h"

namespace vxc {

class TimerDisplay : public engine::Component {
public:
    static constexpr float DEFAULT_UPDATE_INTERVAL = 1.0f;
    static constexpr char HOURS_FORMAT[] = "{0}h ";
    static constexpr char MINUTES_FORMAT[] = "{0}m ";
    static constexpr char SECONDS_FORMAT[] = "{0}s";

    // The countdown text of that many seconds.
    static std::string FormatTimeLeft(float secondsLeft);

    // Designer set-up. An interval not above 0 counts as DEFAULT_UPDATE_INTERVAL.
    void SetUpdateInterval(float seconds) { _updateInterval = seconds; }
    void SetTimerText(engine::Text* text) { _timerText = text; }

    engine::Ref<Timer> AssignedTimer;

    void Init(Timer* timer, bool autoStart);
    // (Re)starts the refresh: a text at once, then one per interval.
    void StartRunning();
    // Stops the refresh; enabling the display again restarts it.
    void StopRunning();
    // Stops the refresh for good, forgets the timer and empties the text: no countdown to show.
    void Clear();

protected:
    void OnEnable() override;

private:
    engine::Routine DisplayUpdate(double waitSeconds);

    float _updateInterval = DEFAULT_UPDATE_INTERVAL;
    engine::Ref<engine::Text> _timerText;
    // Present from StartRunning until the refresh ends by itself.
    std::optional<engine::RoutineHandle> _displayUpdateRoutine;
    double _wait = DEFAULT_UPDATE_INTERVAL;
};

}  // namespace vxc
