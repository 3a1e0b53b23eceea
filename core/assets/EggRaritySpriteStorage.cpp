/*
 * Finds egg-reward icons by a whole list of rarities, scanning the table in stored order.
 */
#include "core/assets/EggRaritySpriteStorage.h"

#include "core/assets/Assets.h"
#include "core/common/ListComparer.h"

namespace vxc {

EggRaritySpriteStorage EggRaritySpriteStorage::Load() {
    return Assets::Load<EggRaritySpriteStorage>(ASSET_NAME);
}

// Uses the same comparer as GetIcon; with different ones the two could disagree about a key.
bool EggRaritySpriteStorage::Contains(const Key& key) const {
    return FindEntry(EggRarityIcons, key, ListComparer<GlobalConstants::AlienRarity>{}) != nullptr;
}

std::optional<Sprite> EggRaritySpriteStorage::GetIcon(const Key& key) const {
    const auto* icon = FindEntry(EggRarityIcons, key, ListComparer<GlobalConstants::AlienRarity>{});
    return icon != nullptr ? *icon : std::nullopt;
}

}  // namespace vxc
