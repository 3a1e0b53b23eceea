/*
 * Reads the attack type icon table from its asset and answers look-ups by a scan from the front,
 * so the cost grows with the table's length.
 */
#include "core/assets/AttackTypeIconStorage.h"

#include "core/assets/Assets.h"

namespace vxc {

AttackTypeIconStorage AttackTypeIconStorage::Load() {
    return Assets::Load<AttackTypeIconStorage>(ASSET_NAME);
}

bool AttackTypeIconStorage::Contains(AttackType key) const {
    return FindEntry(AttackTypeIcons, key) != nullptr;
}

std::optional<Sprite> AttackTypeIconStorage::GetIcon(AttackType key) const {
    const auto* icon = FindEntry(AttackTypeIcons, key);
    return icon != nullptr ? *icon : std::nullopt;
}

}  // namespace vxc
