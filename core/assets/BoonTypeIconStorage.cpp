/*
 * Looks up boon icons by scanning the loaded table; Contains tells an absent key from an entry
 * with an unset sprite, which GetIcon alone cannot.
 */
#include "core/assets/BoonTypeIconStorage.h"

#include "core/assets/Assets.h"

namespace vxc {

BoonTypeIconStorage BoonTypeIconStorage::Load() { return Assets::Load<BoonTypeIconStorage>(ASSET_NAME); }

bool BoonTypeIconStorage::Contains(GlobalConstants::BoonType key) const {
    return FindEntry(BoonTypeIcons, key) != nullptr;
}

std::optional<Sprite> BoonTypeIconStorage::GetIcon(GlobalConstants::BoonType key) const {
    const auto* icon = FindEntry(BoonTypeIcons, key);
    return icon != nullptr ? *icon : std::nullopt;
}

}  // namespace vxc
