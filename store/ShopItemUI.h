#pragma once
// ShopItemUI: one lootbox tile: title, picture and coin price; its button opens the purchase
// options popup. A player whose seasonal XP is below the item's XP sees it locked ("LOCKED", grey
// picture, no purchase, detail button off), decided once, when the tile is built.
//
// Template "ShopItem": "Name", "KWLTPrice", "CurrencyPrice", "Image", "Locked" (hidden unless
// locked), "PurchaseButton", "DetailButton".

#include <memory>
#include <string>

#include "client/records/PriceResponse.h"
#include "core/common/IAPICallback.h"
#include "core/gamedata/ShopItem.h"
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Task.h"
#include "engine/ui/Button.h"
#include "engine/ui/Color.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace vxc {

class ShopScreen;

class ShopItemUI : public engine::Component, public IAPICallback {
public:
    static constexpr char TEMPLATE_NAME[] = "ShopItem";
    static constexpr char PRICE_SUFFIX[] = "$ GLIMB";
    static constexpr char ITEM_LOCKED_TEXT[] = "LOCKED";
    static constexpr char GRAYSCALE_MATERIAL[] = "Grayscale";

    engine::Task<void> Init(const ShopItem& shopItem, engine::GameObject* popupSpawnTransform,
                            ShopScreen* shopScreen);
    void ShowPurchasePopup();

    void OnSuccess() override {}
    void OnError(const std::string&) override {}

    const ShopItem& Item() const { return _shopItem; }

    static void RegisterTemplate();

private:
    std::string _optionsToPurchaseLootboxPopup;
    engine::Ref<engine::Text> _shopItemName;
    engine::Ref<engine::Text> _shopItemKWLTPrice;
    engine::Ref<engine::Text> _shopItemCurrencyPrice;
    engine::Ref<engine::Image> _shopItemImage;
    engine::Ref<engine::GameObject> _lockedItem;
    std::string _grayscaleMaterial = GRAYSCALE_MATERIAL;
    engine::Ref<engine::Button> _purchaseButton;
    engine::Ref<engine::Button> _detailButton;
    engine::Color _lockedColor{0.5f, 0.5f, 0.5f, 1.0f};
    engine::Color _lockedOpacity{1.0f, 1.0f, 1.0f, 0.5f};
    ShopItem _shopItem;
    engine::Ref<ShopScreen> _shopScreen;
    engine::Ref<engine::GameObject> _popupSpawnTransform;
    std::shared_ptr<PriceResponse> _priceResponse;
};

}  // namespace vxc
