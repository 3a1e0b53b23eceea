#pragma once
// The player's profile: the trophies, emotes, profile borders and arena backgrounds owned or
// unlockable. Plain data, constructed empty; a missing key keeps the member's value.

#include <tuple>
#include <vector>

#include "core/records/ArenaCollectiblesData.h"
#include "core/records/BorderCollectibleData.h"
#include "core/records/EmoteCollectibleData.h"
#include "core/records/TrophyCollectibleData.h"
#include "platform/json/Field.h"

namespace vxc {

struct PlayerProfileData {
    std::vector<TrophyCollectibleData> Trophies;
    std::vector<EmoteCollectibleData> Emotes;
    std::vector<BorderCollectibleData> Borders;
    ArenaCollectiblesData Arenas;

    static constexpr auto Fields() {
        using namespace platform::json;
        return std::tuple{
            Field("trophies", &PlayerProfileData::Trophies), Field("emotes", &PlayerProfileData::Emotes),
            Field("borders", &PlayerProfileData::Borders), Field("arenas", &PlayerProfileData::Arenas)};
    }
};

}  // namespace vxc
