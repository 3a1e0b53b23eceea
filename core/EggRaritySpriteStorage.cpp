/*
 * Loads the egg icon table and looks entries up by a rarity key, matched through ListComparer in
 * both methods.
 */
#include "core/EggRaritySpriteStorage.h"

#include "core/Assets.h"
#include "core/ListComparer.h"

namespace vxc {

EggRaritySpriteStorage EggRaritySpriteStorage::Load() { return Assets::Load<EggRaritySpriteStorage>(ASSET_NAME); }

bool EggRaritySpriteStorage::Contains(const Key& key) const {
    return FindEntry(EggRarityIcons, key, ListComparer<GlobalConstants::AlienRarity>{}) != nullptr;
}

std::optional<Sprite> EggRaritySpriteStorage::GetIcon(const Key& key) const {
    const auto* icon = FindEntry(EggRarityIcons, key, ListComparer<GlobalConstants::AlienRarity>{});
    // A missing key and an entry without a sprite both give nullopt; Contains tells the two apart.
    return icon != nullptr ? *icon : std::nullopt;
}

}  // namespace vxc
