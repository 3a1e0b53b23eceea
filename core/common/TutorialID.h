#pragma once
// The tutorial steps, in the order the tutorial runs them.

#include <cstdint>

namespace vxc {

enum class TutorialID : std::int32_t {
    GameRules = 0,
    Combat = 1,
    BoonFirst = 2,
    BoonSecond = 3,
};

}  // namespace vxc
