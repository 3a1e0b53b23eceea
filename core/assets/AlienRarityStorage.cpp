/*
 * Loads the species rarity table and answers lookups from it. A result of NONE can mean a missing
 * species or one listed with that value.
 */
#include "core/assets/AlienRarityStorage.h"

#include "core/assets/Assets.h"

namespace vxc {

AlienRarityStorage AlienRarityStorage::Load() { return Assets::Load<AlienRarityStorage>(ASSET_NAME); }

GlobalConstants::AlienRarity AlienRarityStorage::GetRarity(GlobalConstants::Alien key) const {
    const auto* rarity = FindEntry(Rarities, key);
    return rarity != nullptr ? *rarity : GlobalConstants::AlienRarity::NONE;
}

}  // namespace vxc
