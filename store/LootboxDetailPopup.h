#pragma once
// LootboxDetailPopup: a detail view of a lootbox: its title and picture, and the egg it holds (the
// title without "Lootbox "). Nothing in the shop opens it; a template may.
//
// Template "LootboxDetailPopup": "LootboxTitle", "ShopItemPrice", "LootboxImage",
// "AlienRewardImage", "AlienRewardName", "CloseButton".

#include <string>

#include "core/assets/SpriteStorage.h"
#include "core/gamedata/ShopItem.h"
#include "core/screens/Popup.h"
#include "engine/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace vxc {

class LootboxDetailPopup : public Popup {
public:
    static constexpr char TEMPLATE_NAME[] = "LootboxDetailPopup";
    static constexpr char PRICE_SUFFIX[] = "$ GLIMB";
    static constexpr char REWARD_SUFFIX[] = " EGG";

    void Init(const ShopItem& shopItem, engine::GameObject* popupSpawnTransform);

    static void RegisterTemplate();

private:
    engine::Ref<engine::Text> _lootboxTitle;
    engine::Ref<engine::Text> _shopItemPrice;
    engine::Ref<engine::Image> _lootboxImage;
    engine::Ref<engine::Image> _alienRewardImage;
    engine::Ref<engine::Text> _alienRewardName;
    SpriteStorage _eggSpriteStorage;
    ShopItem _shopItem;
    engine::Ref<engine::GameObject> _popupSpawnTransform;
};

}  // namespace vxc
