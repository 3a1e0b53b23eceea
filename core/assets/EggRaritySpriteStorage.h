#pragma once
// The designer table of egg-reward icons by the list of rarities a reward holds eggs of, in
// rarity order (asset "EggRaritySpriteStorage"). Keys compare by ListComparer: same length, same
// values in the same order.

#include <optional>
#include <tuple>
#include <vector>

#include "core/assets/DesignerTable.h"
#include "core/assets/Sprite.h"
#include "core/common/GlobalConstants.h"
#include "platform/json/Field.h"

namespace vxc {

class EggRaritySpriteStorage {
public:
    static constexpr char ASSET_NAME[] = "EggRaritySpriteStorage";

    using Key = std::vector<GlobalConstants::AlienRarity>;

    DesignerTable<Key, std::optional<Sprite>> EggRarityIcons;

    // Throws AssetError when the asset cannot be read.
    static EggRaritySpriteStorage Load();

    bool Contains(const Key& key) const;
    // The entry's sprite; none when the key is absent or its sprite is unset.
    std::optional<Sprite> GetIcon(const Key& key) const;

    static constexpr auto Fields() {
        return std::tuple{platform::json::Field("EggRarityIcons", &EggRaritySpriteStorage::EggRarityIcons)};
    }
};

}  // namespace vxc
