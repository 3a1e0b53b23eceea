#pragma once
// The kinds of a lucky-wheel reward. The number is also the index of the wheel segment the
// spin lands on. Read from a member name in any letter case.

#include <cstdint>

#include "platform/json/EnumTable.h"

namespace vxc {

enum class LuckyWheelRewardType : std::int32_t {
    EGG_LOOTBOX = 0,
    NO_REWARD = 1,
    GLIMB_TOKENS = 2,
    PTS = 3,
    XP = 4,
};

constexpr auto EnumMembers(LuckyWheelRewardType) {
    using enum LuckyWheelRewardType;
    return platform::json::EnumTable<LuckyWheelRewardType>({{EGG_LOOTBOX, "EGG_LOOTBOX"},
                                                            {NO_REWARD, "NO_REWARD"},
                                                            {GLIMB_TOKENS, "GLIMB_TOKENS"},
                                                            {PTS, "PTS"},
                                                            {XP, "XP"}});
}

}  // namespace vxc
