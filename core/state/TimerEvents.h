#pragma once
// TimerEvents: the ends of the timers that screens follow, re-broadcast by TimerManager after
// its refetch, each with the ended timer's id. Each raiser (the event's name with "Invoke")
// calls the handlers in subscription order and does nothing without subscribers. Main thread
// only.

#include <string>

#include "engine/Event.h"

namespace vxc {

class TimerEvents final {
public:
    TimerEvents() = delete;

    static inline engine::Event<const std::string&> OnEggHatchTimerEnded;
    static inline engine::Event<const std::string&> OnAlienHealTimerEnded;
    static inline engine::Event<const std::string&> OnMaintenanceStartTimerEnded;
    static inline engine::Event<const std::string&> OnMaintenanceEndTimerEnded;
    static inline engine::Event<const std::string&> OnTaskTimerEnded;
    static inline engine::Event<const std::string&> OnBattleArenaTimerEnded;

    static void OnEggHatchTimerEndedInvoke(const std::string& instanceId);
    static void OnAlienHealTimerEndedInvoke(const std::string& instanceId);
    static void OnMaintenanceStartTimerEndedInvoke(const std::string& instanceId);
    static void OnMaintenanceEndTimerEndedInvoke(const std::string& instanceId);
    static void OnTaskTimerEndedInvoke(const std::string& instanceId);
    static void OnBattleArenaTimerEndedInvoke(const std::string& instanceId);
};

}  // namespace vxc
