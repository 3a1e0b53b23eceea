#pragma once
// The player's copy of a trophy: the tier reached and when it was unlocked (ISO 8601 text).

#include <tuple>

#include "core/records/TrophyRarity.h"
#include "platform/json/Field.h"

namespace vxc {

struct UserTrophy {
    TrophyRarity Rarity = TrophyRarity::None;
    platform::json::TimePoint UnlockedAt{};

    static constexpr auto Fields() {
        using namespace platform::json;
        return std::tuple{Field("rarity", &UserTrophy::Rarity, EnumRule::Camel),
                          Field("unlocked_at", &UserTrophy::UnlockedAt)};
    }
};

}  // namespace vxc
