#pragma once
// The designer table of species rarities (asset "AlienRarityStorage").

#include <tuple>

#include "core/assets/DesignerTable.h"
#include "core/common/GlobalConstants.h"
#include "platform/json/Field.h"

namespace vxc {

class AlienRarityStorage {
public:
    static constexpr char ASSET_NAME[] = "AlienRarityStorage";

    DesignerTable<GlobalConstants::Alien, GlobalConstants::AlienRarity> Rarities;

    // Throws AssetError when the asset cannot be read.
    static AlienRarityStorage Load();

    // The species' rarity; NONE for a species the table lacks.
    GlobalConstants::AlienRarity GetRarity(GlobalConstants::Alien key) const;

    static constexpr auto Fields() {
        return std::tuple{platform::json::Field("Rarities", &AlienRarityStorage::Rarities)};
    }
};

}  // namespace vxc
