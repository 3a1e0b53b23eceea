/*
 * Forwards the id of an ended timer to the subscribers of the event for that kind of timer. The
 * raisers share no state and do not check the id, so a subscriber that follows one timer has to
 * compare ids itself.
 */
#include "core/state/TimerEvents.h"

namespace vxc {

void TimerEvents::OnEggHatchTimerEndedInvoke(const std::string& instanceId) {
    OnEggHatchTimerEnded.Invoke(instanceId);
}

void TimerEvents::OnAlienHealTimerEndedInvoke(const std::string& instanceId) {
    OnAlienHealTimerEnded.Invoke(instanceId);
}

void TimerEvents::OnMaintenanceStartTimerEndedInvoke(const std::string& instanceId) {
    OnMaintenanceStartTimerEnded.Invoke(instanceId);
}

void TimerEvents::OnMaintenanceEndTimerEndedInvoke(const std::string& instanceId) {
    OnMaintenanceEndTimerEnded.Invoke(instanceId);
}

void TimerEvents::OnTaskTimerEndedInvoke(const std::string& instanceId) {
    OnTaskTimerEnded.Invoke(instanceId);
}

void TimerEvents::OnBattleArenaTimerEndedInvoke(const std::string& instanceId) {
    OnBattleArenaTimerEnded.Invoke(instanceId);
}

}  // namespace vxc
