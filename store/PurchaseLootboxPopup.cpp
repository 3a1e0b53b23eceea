#include "store/PurchaseLootboxPopup.h"

#include "core/common/StringUtils.h"
#include "core/screens/LootboxRewardPopup.h"
#include "core/screens/ScreenTemplates.h"
#include "engine/Templates.h"
#include "store/OptionsToPurchaseLootboxPopup.h"
#include "store/ShopScreen.h"
#include "store/SimpleWarningUI.h"
#include "store/StoreUi.h"
#include "store/TransactionPlatform.h"

namespace vxc {

namespace {
constexpr auto OWN_TYPE = GlobalConstants::TransactionType::TX_TYPE_SHOP_ITEM;
}  // namespace

PurchaseLootboxPopup::PurchaseLootboxPopup() : AmountPurchasePopup(OWN_TYPE) {}

void PurchaseLootboxPopup::Init(ShopScreen* shopScreen, const ShopItem& shopItem,
                                engine::GameObject* popupSpawnTransform, float unitPrice) {
    _shopScreen = shopScreen;
    _shopItem = shopItem;
    _popupSpawnTransform = popupSpawnTransform;
    _amount = unitPrice;
    if (_headerText)
        _headerText->SetText(HEADER_PREFIX + StoreUi::LootboxName(_shopItem.Title) + HEADER_SUFFIX);
    if (_lootboxImage) _lootboxImage->SetSprite(StoreUi::Icon(ScreenTemplates::ToUpper(_shopItem.Title)));
    Redraw();
}

void PurchaseLootboxPopup::Redraw() {
    if (_lootboxAmount) _lootboxAmount->SetText(std::to_string(_currentLootBoxCount) + "X");
    if (_lootboxCurrencyPrice)
        _lootboxCurrencyPrice->SetText(
            StringUtils::GetFormattedCurrencyString(_currentLootBoxCount * _shopItem.MobilePrice));
    UpdateButtonsInteractable();
}

void PurchaseLootboxPopup::SetButtonsInteractable(bool interactable) {
    for (auto* button : {&_increaseAmountButton, &_decreaseAmountButton, &_purchaseWithCurrencyButton,
                         &_purchaseWithKWLTButton})
        if (*button) (*button)->SetInteractable(interactable);
}

void PurchaseLootboxPopup::PurchaseLootBoxWithCurrency() {
    TransactionPlatform* platform = StoreUi::Platform();
    if (_currentLootBoxCount <= 0 || _paying || !platform) return;
    const std::optional<int> coins = StoreUi::Coins();
    if (coins && *coins < _shopItem.MobilePrice * _currentLootBoxCount) {
        ShowNotEnoughCurrencyPopup();
        return;
    }
    StartPayment();
    platform->PurchaseShopItemWithCurrency(_shopItem.Title, _shopItem.Uid, _currentLootBoxCount, _amount);
}

void PurchaseLootboxPopup::PurchaseLootBoxWithKWLT() {
    TransactionPlatform* platform = StoreUi::Platform();
    if (_currentLootBoxCount <= 0 || _paying || !platform || !platform->PaysWithSecondToken()) return;
    StartPayment();
    platform->PurchaseShopItemWithKWLT(_shopItem.Uid, _currentLootBoxCount);
}

void PurchaseLootboxPopup::OnTransactionSucceeded(GlobalConstants::TransactionType transactionType) {
    if (!IsOwnOutcome(transactionType)) return;
    EndPayment();
    if (auto* reward =
            StoreUi::SpawnComponent<LootboxRewardPopup>(_lootboxRewardPopup, _popupSpawnTransform.Get()))
        reward->Init(_shopItem, _currentLootBoxCount);
    Close();
}

void PurchaseLootboxPopup::ShowOptionPopup() {
    if (auto* options = StoreUi::SpawnComponent<OptionsToPurchaseLootboxPopup>(_optionsToPurchaseLootboxPopup,
                                                                               _popupSpawnTransform.Get()))
        options->Init(_shopScreen.Get(), _shopItem, _popupSpawnTransform.Get());
    Close();
}

void PurchaseLootboxPopup::ShowNotEnoughCurrencyPopup() {
    if (_notEnoughCurrencyWarning) _notEnoughCurrencyWarning->Enable(true);
}

void PurchaseLootboxPopup::HideNotEnoughCurrencyPopup() {
    if (_notEnoughCurrencyWarning) _notEnoughCurrencyWarning->Enable(false);
}

void PurchaseLootboxPopup::RegisterTemplate() {
    engine::Templates::Register(TEMPLATE_NAME, [](engine::GameObject& holder) -> engine::GameObject& {
        auto& root = engine::GameObject::Create(TEMPLATE_NAME, &holder, true);
        auto& popup = root.AddComponent<PurchaseLootboxPopup>();
        popup._paymentFailedWarning = SimpleWarningUI::PAYMENT_FAILED_TEMPLATE;
        popup._lootboxRewardPopup = LootboxRewardPopup::TEMPLATE_NAME;
        popup._optionsToPurchaseLootboxPopup = OptionsToPurchaseLootboxPopup::TEMPLATE_NAME;
        popup._headerText = &ScreenTemplates::AddText(root, "HeaderText");
        popup._lootboxImage = &ScreenTemplates::AddImage(root, "LootboxImage");
        popup._lootboxAmount = &ScreenTemplates::AddText(root, "LootboxAmount");
        popup._lootboxKWLTPrice = &ScreenTemplates::AddText(root, "KWLTPrice");
        popup._lootboxCurrencyPrice = &ScreenTemplates::AddText(root, "CurrencyPrice");
        engine::Ref<PurchaseLootboxPopup> target(popup);
        auto bind = [target](void (PurchaseLootboxPopup::*action)()) {
            return [target, action] {
                if (target) ((*target).*action)();
            };
        };
        popup._increaseAmountButton = &ScreenTemplates::AddButton(
            root, "IncreaseButton", "+", bind(&PurchaseLootboxPopup::IncreaseAmount));
        popup._decreaseAmountButton = &ScreenTemplates::AddButton(
            root, "DecreaseButton", "-", bind(&PurchaseLootboxPopup::DecreaseAmount));
        popup._purchaseWithKWLTButton = &ScreenTemplates::AddButton(
            root, "PurchaseWithKWLTButton", "KWLT", bind(&PurchaseLootboxPopup::PurchaseLootBoxWithKWLT));
        popup._purchaseWithCurrencyButton =
            &ScreenTemplates::AddButton(root, "PurchaseWithCurrencyButton", "COINS",
                                        bind(&PurchaseLootboxPopup::PurchaseLootBoxWithCurrency));
        ScreenTemplates::AddButton(root, "BackButton", "BACK", bind(&PurchaseLootboxPopup::ShowOptionPopup));
        popup._closeButton = &ScreenTemplates::AddButton(root, "CloseButton", "X", [target] {
            if (target) target->Close();
        });
        auto& warning = SimpleWarningUI::Build(root, "NotEnoughCurrencyWarning", "NOT ENOUGH COINS");
        warning.gameObject().SetActive(false);
        popup._notEnoughCurrencyWarning = &warning;
        return root;
    });
}

}  // namespace vxc
