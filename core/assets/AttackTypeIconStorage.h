#pragma once
// The designer table of the icons of the four attack types (asset "AttackTypeIconStorage"); an entry's sprite
// may be unset.

#include <optional>
#include <tuple>

#include "core/assets/DesignerTable.h"
#include "core/assets/Sprite.h"
#include "core/common/AttackType.h"
#include "platform/json/Field.h"

namespace vxc {

class AttackTypeIconStorage {
public:
    static constexpr char ASSET_NAME[] = "AttackTypeIconStorage";

    DesignerTable<AttackType, std::optional<Sprite>> AttackTypeIcons;

    // Throws AssetError when the asset cannot be read.
    static AttackTypeIconStorage Load();

    bool Contains(AttackType key) const;
    // The entry's sprite; none when the key is absent or its sprite is unset.
    std::optional<Sprite> GetIcon(AttackType key) const;

    static constexpr auto Fields() {
        return std::tuple{platform::json::Field("AttackTypeIcons", &AttackTypeIconStorage::AttackTypeIcons)};
    }
};

}  // namespace vxc
