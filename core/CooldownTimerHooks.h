#pragma once
// The timer operations that the e-mail verification cooldown calls. The timer manager installs
// them when it is set up; until then a call does nothing (and a removal finds nothing).
// Main thread only.

#include <functional>
#include <string>

#include "core/TimerType.h"

namespace vxc {

struct CooldownTimerHooks {
    // Replaces the e-mail cooldown timer with one ending that many seconds from now.
    static inline std::function<void(int timeInSeconds)> CreateEmailVerificationCodeTimers;
    // Removes and destroys the timer of that kind and id; true when one was found.
    static inline std::function<bool(TimerType timerType, const std::string& id)> RemoveTimerById;
};

}  // namespace vxc
