/*
 * Fills one shop tile from its item and opens the purchase options for it. RegisterTemplate builds
 * the parts and stores references to them; Init then copies the item, writes title and picture,
 * waits for the platform's price reply, and last writes the price text and decides the lock.
 * ShowPurchasePopup relies on the item, screen and popup parent that Init stored. The parts are
 * checked before use, so a tile lacking one still shows the rest.
 */
#include "store/ShopItemUI.h"

#include "core/common/StringUtils.h"
#include "core/screens/ScreenTemplates.h"
#include "engine/Templates.h"
#include "store/OptionsToPurchaseLootboxPopup.h"
#include "store/ShopScreen.h"
#include "store/StoreUi.h"
#include "store/TransactionPlatform.h"

namespace vxc {

engine::Task<void> ShopItemUI::Init(const ShopItem& shopItem, engine::GameObject* popupSpawnTransform,
                                    ShopScreen* shopScreen) {
    // Copied before the wait below, and read from the copy afterwards: the caller's item can be
    // gone by then, as ShopScreen::SpawnSections passes items of a local vector.
    _shopItem = shopItem;
    _shopScreen = shopScreen;
    _popupSpawnTransform = popupSpawnTransform;
    const std::string title = ScreenTemplates::ToUpper(_shopItem.Title);
    if (_shopItemName) _shopItemName->SetText(title);
    if (_shopItemImage) _shopItemImage->SetSprite(StoreUi::Icon(title));
    if (TransactionPlatform* platform = StoreUi::Platform()) {
        // The callbacks do nothing: a failed look-up is not shown by the tile.
        engine::Task<std::shared_ptr<PriceResponse>> price = platform->GetLootboxPrice(_shopItem);
        // The wait is bound to this component's Lifetime() because the code after it writes to the
        // tile's members. Until it ends, price text and lock state stay as the template made them.
        _priceResponse = co_await price.BoundTo(Lifetime());
    }
    if (_shopItemCurrencyPrice)
        _shopItemCurrencyPrice->SetText(StringUtils::GetFormattedCurrencyString(_shopItem.MobilePrice));
    // Reaching the item's XP exactly is enough: for an item of 500 XP, a player with 499 sees the
    // lock and one with 500 does not. This comes after the price text on purpose, since the locked
    // text replaces it.
    if (StoreUi::SeasonalXP() < _shopItem.XP) {
        if (_lockedItem) _lockedItem->SetActive(true);
        if (_shopItemImage) {
            _shopItemImage->SetMaterial(_grayscaleMaterial);
            _shopItemImage->SetColor(_lockedOpacity);
        }
        if (_purchaseButton) _purchaseButton->SetInteractable(false);
        if (_detailButton) _detailButton->SetEnabled(false);
        if (_shopItemCurrencyPrice) {
            _shopItemCurrencyPrice->SetText(ITEM_LOCKED_TEXT);
            _shopItemCurrencyPrice->SetColor(_lockedColor);
        }
    }
}

void ShopItemUI::ShowPurchasePopup() {
    // The popup is placed under the screen's popup parent and not under the tile, so it is drawn
    // above the sections.
    if (auto* popup = StoreUi::SpawnComponent<OptionsToPurchaseLootboxPopup>(_optionsToPurchaseLootboxPopup,
                                                                             _popupSpawnTransform.Get()))
        popup->Init(_shopScreen.Get(), _shopItem, _popupSpawnTransform.Get());
}

void ShopItemUI::RegisterTemplate() {
    engine::Templates::Register(TEMPLATE_NAME, [](engine::GameObject& holder) -> engine::GameObject& {
        auto& root = engine::GameObject::Create(TEMPLATE_NAME, &holder, true);
        auto& tile = root.AddComponent<ShopItemUI>();
        tile._optionsToPurchaseLootboxPopup = OptionsToPurchaseLootboxPopup::TEMPLATE_NAME;
        tile._shopItemName = &ScreenTemplates::AddText(root, "Name");
        tile._shopItemKWLTPrice = &ScreenTemplates::AddText(root, "KWLTPrice");
        tile._shopItemCurrencyPrice = &ScreenTemplates::AddText(root, "CurrencyPrice");
        tile._shopItemCurrencyPrice->SetColor({1.0f, 1.0f, 1.0f, 1.0f});
        tile._shopItemImage = &ScreenTemplates::AddImage(root, "Image");
        tile._shopItemImage->SetColor({1.0f, 1.0f, 1.0f, 1.0f});
        auto& locked = engine::GameObject::Create("Locked", &root, true);
        locked.SetActive(false);
        tile._lockedItem = &locked;
        // The click handler holds a Ref and tests it, so a click that arrives without a live tile
        // does nothing.
        engine::Ref<ShopItemUI> target(tile);
        tile._purchaseButton = &ScreenTemplates::AddButton(root, "PurchaseButton", "BUY", [target] {
            if (target) target->ShowPurchasePopup();
        });
        tile._detailButton = &ScreenTemplates::AddButton(root, "DetailButton", "?", [] {});
        return root;
    });
}

}  // namespace vxc
