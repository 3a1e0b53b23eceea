/*
 * Offers one coin pack and leads on to its purchase popup. RegisterTemplate builds the widgets and
 * sets the name of the popup to open, Init copies the pack and fills the texts, and the buy button
 * calls ShowPurchaseCoinsPackPopUp with what Init kept. Init must therefore run before the button
 * is of use.
 */
#include "store/OptionsToPurchaseCoinPack.h"

#include "core/common/StringUtils.h"
#include "core/screens/ScreenTemplates.h"
#include "engine/Templates.h"
#include "store/PurchaseCoinsPackPopUp.h"
#include "store/ShopScreen.h"
#include "store/StoreUi.h"

namespace vxc {

void OptionsToPurchaseCoinPack::Init(ShopScreen* shopScreen, const CoinPackItem& coinPackItem,
                                     engine::GameObject* popupSpawnTransform, std::optional<float>) {
    _shopScreen = shopScreen;
    _coinPackItem = coinPackItem;
    _popupSpawnTransform = popupSpawnTransform;
    if (_headerText) _headerText->SetText(_coinPackItem.Name);
    if (_coinPackPrice) _coinPackPrice->SetText(StoreUi::PriceText(_coinPackItem.Price));
    // The free coins are formatted as currency and wrapped, so a formatted amount of 50 reads "+50
    // FREE".
    if (_coinPackFreeAmount)
        _coinPackFreeAmount->SetText("+" + StringUtils::GetFormattedCurrencyString(_coinPackItem.FreeAmount) +
                                     " FREE");
    // The icon is looked up by the upper-case store id, not by the name shown in the header.
    if (_coinPackImage)
        _coinPackImage->SetSprite(StoreUi::Icon(ScreenTemplates::ToUpper(_coinPackItem.StoreId)));
}

// The new popup goes under the stored spawn parent and not under this one, which is about to
// close. Close comes last because the lines before it still read this popup's fields. It also runs
// when no popup could be made.
void OptionsToPurchaseCoinPack::ShowPurchaseCoinsPackPopUp() {
    if (auto* popup = StoreUi::SpawnComponent<PurchaseCoinsPackPopUp>(purchaseCoinsPackPopUp,
                                                                      _popupSpawnTransform.Get()))
        popup->Init(_shopScreen.Get(), _coinPackItem, _popupSpawnTransform.Get(), _coinPackItem.Price);
    Close();
}

void OptionsToPurchaseCoinPack::RegisterTemplate() {
    engine::Templates::Register(TEMPLATE_NAME, [](engine::GameObject& holder) -> engine::GameObject& {
        auto& root = engine::GameObject::Create(TEMPLATE_NAME, &holder, true);
        auto& popup = root.AddComponent<OptionsToPurchaseCoinPack>();
        popup.purchaseCoinsPackPopUp = PurchaseCoinsPackPopUp::TEMPLATE_NAME;
        popup._headerText = &ScreenTemplates::AddText(root, "HeaderText");
        popup._coinPackImage = &ScreenTemplates::AddImage(root, "CoinPackImage");
        popup._coinPackFreeAmount = &ScreenTemplates::AddText(root, "CoinPackFreeAmount");
        popup._coinPackPrice = &ScreenTemplates::AddText(root, "CoinPackPrice");
        engine::Ref<OptionsToPurchaseCoinPack> target(popup);
        ScreenTemplates::AddButton(root, "BuyButton", "BUY", [target] {
            if (target) target->ShowPurchaseCoinsPackPopUp();
        });
        ScreenTemplates::AddButton(root, "CloseButton", "X", [target] {
            if (target) target->Close();
        });
        return root;
    });
}

}  // namespace vxc
