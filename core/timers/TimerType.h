#pragma once
// The kind of a countdown; timers are found by kind and id.

#include <cstdint>

namespace vxc {

enum class TimerType : std::int32_t {
    None = 0,
    EggHatch = 1,
    AlienHeal = 2,
    Maintenance = 3,
    Task = 4,
    Combat = 5,
    BattleArena = 6,
    EmailVerificationCode = 7,
};

}  // namespace vxc
