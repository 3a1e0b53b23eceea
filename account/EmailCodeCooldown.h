#pragma once
// EmailCodeCooldown: the e-mail code send attempts and their cooldown, shared by the pages that
// ask the server for a code (the verification popup, the registration code panel).
// - Timer: the running cooldown timer, or null.
// - AddCodeSendPenalty: reloads the stored attempts, counts one more (held at the maximum),
//   saves, and starts the cooldown of that attempt's penalty unless one runs already (a running
//   cooldown keeps its end). Without the designer table the cooldown ends at its first check.
// - Text: "You can request code in " and the time left, rounded half to even.
// Main thread only.

#include <string>

#include "core/timers/Timer.h"

namespace vxc {

class EmailCodeCooldown final {
public:
    EmailCodeCooldown() = delete;

    static constexpr char RESEND_CODE_TEXT[] = "resend code";
    static constexpr char COOLDOWN_TEXT[] = "You can request code in ";

    static Timer* CooldownTimer();
    static void AddCodeSendPenalty();
    static std::string Text(float secondsLeft);
};

}  // namespace vxc
