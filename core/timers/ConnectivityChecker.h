#pragma once
// ConnectivityChecker: the heartbeat. From its start it makes one timer-variables call
// (TimerServerCalls::GetTimerVariables) at once and then every secondsBetweenChecks seconds of
// real time, without waiting for the previous call, until it is disabled or destroyed. A failed
// call puts the lost-connection popup (ScreenManager PopupType Connectivity) in front of the
// player: one popup at most, brought to the front again by each further failure; the next
// successful call destroys it. Its replies never move the server clock's offset. With no canvas
// controller loaded nothing is shown, and the next failure tries again.
// Main thread only.

#include <memory>
#include <string>

#include "core/gamedata/TimeData.h"
#include "core/screens/ErrorPopup.h"
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/Task.h"

namespace vxc {

class ConnectivityChecker : public engine::Component {
public:
    static constexpr int DEFAULT_SECONDS_BETWEEN_CHECKS = 10;

    // Designer-set: the heartbeat period in seconds; not above 0 counts as the default.
    int secondsBetweenChecks = DEFAULT_SECONDS_BETWEEN_CHECKS;
    // Designer-set: every check counts as failed and sends nothing.
    bool testDisableNetwork = false;
    // The lost-connection popup shown now; empty when none.
    engine::Ref<ErrorPopup> errorPopup;

    // One check.
    engine::Task<void> CheckInternetConnection();
    void OnGetTimerVariablesSuccess(const std::shared_ptr<TimeData>& data);
    // The message is not shown.
    void OnGetTimerVariablesError(const std::string& errorMessage);
    void ShowPopup();
    void DeletePopup();

protected:
    engine::Routine StartRoutine() override;
};

}  // namespace vxc
