/*
 * Probes the server in a loop and turns each outcome into showing or removing one popup. The loop
 * starts a check without awaiting it, so a slow call does not delay the next; the callbacks, not
 * the awaited result, drive the popup.
 */
#include "core/timers/ConnectivityChecker.h"

#include <exception>

#include "core/screens/ScreenManager.h"
#include "core/timers/TimerServerCalls.h"
#include "engine/GameObject.h"

namespace vxc {

engine::Routine ConnectivityChecker::StartRoutine() {
    while (true) {
        CheckInternetConnection();
        const int period = secondsBetweenChecks > 0 ? secondsBetweenChecks : DEFAULT_SECONDS_BETWEEN_CHECKS;
        co_await engine::WaitForSecondsRealtime(period);
    }
}

engine::Task<void> ConnectivityChecker::CheckInternetConnection() {
    if (testDisableNetwork) {
        ShowPopup();
        co_return;
    }
    // Without an installed call the check counts neither as success nor as failure, so the popup
    // stays as it is.
    if (!TimerServerCalls::GetTimerVariables) co_return;
    const engine::Ref<ConnectivityChecker> self(this);
    engine::Task<std::shared_ptr<TimeData>> call;
    try {
        call = TimerServerCalls::GetTimerVariables(
            [self](const std::shared_ptr<TimeData>& data) {
                if (self) self->OnGetTimerVariablesSuccess(data);
            },
            [self](const std::string& errorMessage) {
                if (self) self->OnGetTimerVariablesError(errorMessage);
            });
    } catch (const std::exception&) {
        // The facade could not be set up: no server can be reached.
    }
    // A throw during set-up leaves the task in its default state, so it ends here too.
    if (!call.Valid()) {
        ShowPopup();
        co_return;
    }
    co_await call.BoundTo(Lifetime());
}

void ConnectivityChecker::OnGetTimerVariablesSuccess(const std::shared_ptr<TimeData>&) { DeletePopup(); }

void ConnectivityChecker::OnGetTimerVariablesError(const std::string&) { ShowPopup(); }

void ConnectivityChecker::ShowPopup() {
    if (ErrorPopup* popup = errorPopup.Get()) {
        popup->gameObject().SetAsLastSibling();
        return;
    }
    ScreenManager* screens = ScreenManager::Instance();
    if (screens == nullptr) return;
    errorPopup = screens->ShowPopup(ScreenManager::PopupType::Connectivity);
}

void ConnectivityChecker::DeletePopup() {
    if (ErrorPopup* popup = errorPopup.Get()) engine::Object::Destroy(&popup->gameObject());
    // Emptied at once, so that a later failure asks for a new popup instead of raising the
    // destroyed one.
    errorPopup.Reset();
}

}  // namespace vxc
