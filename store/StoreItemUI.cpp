/*
 * Fills one shop tile from either an app-store product or a coin pack record, and turns taps on
 * the former into purchases. InitMobileVersion binds the button and stores the product that
 * OnPurchaseButtonClicked later buys, while InitWebVersion only stores and displays. An accepted
 * tap sets the time of the next allowed one and starts a coroutine that switches the button on
 * again, both from the same cooldown constant.
 */
#include "store/StoreItemUI.h"

#include <fmt/format.h>

#include "core/screens/ScreenTemplates.h"
#include "engine/Templates.h"
#include "engine/Time.h"
#include "store/OptionsToPurchaseCoinPack.h"
#include "store/ShopScreen.h"
#include "store/StoreUi.h"
#include "store/TransactionPlatform.h"

namespace vxc {

void StoreItemUI::InitMobileVersion(const platform::purchasing::Product& product, ShopScreen* shopScreen,
                                    engine::GameObject* popupSpawnTransform) {
    _product = product;
    _shopScreen = shopScreen;
    _popupSpawnTransform = popupSpawnTransform;
    if (_shopItemImage)
        _shopItemImage->SetSprite(StoreUi::Icon(ScreenTemplates::ToUpper(product.Definition.Id)));
    if (_purchaseButton) {
        // Exactly one listener, however often the tile is filled.
        if (_clickListener) _purchaseButton->onClick.Unsubscribe(*_clickListener);
        _clickListener = _purchaseButton->onClick.Subscribe([this] { OnPurchaseButtonClicked(); });
    }
    const std::string& title = product.Metadata.LocalizedTitle;
    // "60 Coins (Game)" becomes "60 Coins " with its trailing space; without a bracket, find
    // returns npos and substr keeps the whole title.
    if (_shopItemName) _shopItemName->SetText(title.substr(0, title.find('(')));
    if (_shopItemPrice)
        _shopItemPrice->SetText(
            fmt::format("{0} {1}", product.Metadata.LocalizedPrice, product.Metadata.IsoCurrencyCode));
}

void StoreItemUI::InitWebVersion(const CoinPackItem& coinPackItem, ShopScreen* shopScreen,
                                 engine::GameObject* popupSpawnTransform) {
    _coinPackItem = coinPackItem;
    _shopScreen = shopScreen;
    _popupSpawnTransform = popupSpawnTransform;
    if (_shopItemName) _shopItemName->SetText(coinPackItem.Name);
    if (_shopItemPrice) _shopItemPrice->SetText(StoreUi::PriceText(coinPackItem.Price));
    if (_shopItemImage)
        _shopItemImage->SetSprite(StoreUi::Icon(ScreenTemplates::ToUpper(coinPackItem.StoreId)));
}

void StoreItemUI::OnPurchaseButtonClicked() {
    const double now = engine::Time::realtimeSinceStartup();
    // A tap accepted at 10.0 s blocks others until 13.0 s: one at 12.9 returns here, one at 13.0
    // passes. The check also covers direct calls, which the disabled button would not stop.
    if (now < _nextAllowedClickTime) return;
    _nextAllowedClickTime = now + CLICK_COOLDOWN_SECONDS;
    // A routine still pending from an earlier tap would switch the button on too early for this
    // one.
    if (_cooldownRoutine) StopCoroutine(*_cooldownRoutine);
    if (_purchaseButton) _purchaseButton->SetInteractable(false);
    _cooldownRoutine = StartCoroutine(ReEnableAfterCooldown());
    // StoreTransactionPlatform's override uses only the id, not the count or price.
    if (TransactionPlatform* platform = StoreUi::Platform())
        platform->PurchaseCurrencyItem(_product.Definition.Id, 1, 0);
    if (_shopScreen) _shopScreen->EnableIAPProgressIndicator(true);
}

engine::Routine StoreItemUI::ReEnableAfterCooldown() {
    co_await engine::WaitForSecondsRealtime(CLICK_COOLDOWN_SECONDS);
    if (_purchaseButton) _purchaseButton->SetInteractable(true);
    // Clearing the handle keeps the next tap from stopping a routine that has already ended.
    _cooldownRoutine.reset();
}

void StoreItemUI::RegisterTemplate() {
    engine::Templates::Register(TEMPLATE_NAME, [](engine::GameObject& holder) -> engine::GameObject& {
        auto& root = engine::GameObject::Create(TEMPLATE_NAME, &holder, true);
        auto& tile = root.AddComponent<StoreItemUI>();
        tile._purchaseCoinsPackPopUp = OptionsToPurchaseCoinPack::TEMPLATE_NAME;
        tile._shopItemName = &ScreenTemplates::AddText(root, "Name");
        tile._shopItemPrice = &ScreenTemplates::AddText(root, "Price");
        tile._shopItemImage = &ScreenTemplates::AddImage(root, "Image");
        auto& button = engine::GameObject::Create("PurchaseButton", &root, true);
        ScreenTemplates::AddText(button, "Label", "BUY");
        tile._purchaseButton = &button.AddComponent<engine::Button>();
        return root;
    });
}

}  // namespace vxc
