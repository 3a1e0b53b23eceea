#pragma once
// ShopRaritySectionUI: one lootbox section: "<RARITY> LOOTBOXES", "XP: <seasonal XP>/<section XP>",
// and the items in rows of two ("Row0", ...; tiles "Item0", "Item1"); its height is the last row's
// height times the rows plus OTHER_COMPONENTS_OFFSET.
//
// Template "ShopRaritySection": "RarityHeader", "XPText", "Rows".

#include <string>

#include "core/common/GlobalConstants.h"
#include "core/gamedata/ShopRaritySection.h"
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/ui/Text.h"

namespace vxc {

class ShopScreen;

class ShopRaritySectionUI : public engine::Component {
public:
    static constexpr char TEMPLATE_NAME[] = "ShopRaritySection";
    static constexpr char ROW_TEMPLATE_NAME[] = "ShopRow";
    static constexpr char RARITY_HEADER_SUFFIX[] = " LOOTBOXES";
    static constexpr char XP_PREFIX[] = "XP: ";
    static constexpr float OTHER_COMPONENTS_OFFSET = 175.0f;
    static constexpr int ItemsPerGroup = 2;

    void Init(const ShopRaritySection& section, GlobalConstants::AlienRarity rarity,
              engine::GameObject* popupSpawnTransform, ShopScreen* shopScreen);
    const ShopRaritySection& Section() const { return _shopRaritySection; }

    static void RegisterTemplate();
    // The row template of both section kinds (height ROW_HEIGHT).
    static void RegisterRowTemplate();
    static constexpr float ROW_HEIGHT = 320.0f;

private:
    std::string _shopItemUITemplate;
    engine::Ref<engine::GameObject> _spawnTransform;
    std::string _horizontalLayoutGroupTemplate;
    engine::Ref<engine::Text> _rarityHeader;
    engine::Ref<engine::Text> _xpText;
    ShopRaritySection _shopRaritySection;
};

}  // namespace vxc
