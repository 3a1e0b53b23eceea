#pragma once
// The designer table of the icons of the boon types (asset "BoonTypeIconStorage"); an entry's sprite may be
// unset.

#include <optional>
#include <tuple>

#include "core/assets/DesignerTable.h"
#include "core/assets/Sprite.h"
#include "core/common/GlobalConstants.h"
#include "platform/json/Field.h"

namespace vxc {

class BoonTypeIconStorage {
public:
    static constexpr char ASSET_NAME[] = "BoonTypeIconStorage";

    DesignerTable<GlobalConstants::BoonType, std::optional<Sprite>> BoonTypeIcons;

    // Throws AssetError when the asset cannot be read.
    static BoonTypeIconStorage Load();

    bool Contains(GlobalConstants::BoonType key) const;
    // The entry's sprite; none when the key is absent or its sprite is unset.
    std::optional<Sprite> GetIcon(GlobalConstants::BoonType key) const;

    static constexpr auto Fields() {
        return std::tuple{platform::json::Field("BoonTypeIcons", &BoonTypeIconStorage::BoonTypeIcons)};
    }
};

}  // namespace vxc
