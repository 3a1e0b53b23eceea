#pragma once
// A trophy: its own tier and, when the player holds it, the player's copy. Written as the base's
// keys, then its own.

#include <optional>
#include <tuple>

#include "core/records/CollectibleDataBase.h"
#include "core/records/TrophyRarity.h"
#include "core/records/UserTrophy.h"
#include "platform/json/Field.h"

namespace vxc {

struct TrophyCollectibleData : CollectibleDataBase {
    // None (JSON null) while the player does not hold the trophy.
    std::optional<vxc::UserTrophy> UserTrophy;
    TrophyRarity Rarity = TrophyRarity::None;

    static constexpr auto Fields() {
        using namespace platform::json;
        return std::tuple_cat(CollectibleDataBase::Fields(),
                              std::tuple{Field("user_trophy", &TrophyCollectibleData::UserTrophy),
                                         Field("rarity", &TrophyCollectibleData::Rarity, EnumRule::Camel)});
    }
};

}  // namespace vxc
