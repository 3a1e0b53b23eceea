/*
 * Lets the player pick a number of coin packs, hands the purchase to the current store platform
 * and reacts to how it ends. Init fills the popup and sets the highest count before Redraw first
 * writes the total. PurchaseCoinPack starts the payment, and from there two paths lead back to
 * EndPayment: the platform's store-purchase event, subscribed to for platforms that sell coin
 * packs themselves, and OnTransactionSucceeded, which also opens the reward and closes the popup.
 * Both the subscription and the platform it belongs to are members, so they outlast the call that
 * starts the payment.
 */
#include "store/PurchaseCoinsPackPopUp.h"

#include <algorithm>

#include "core/screens/ScreenTemplates.h"
#include "engine/Templates.h"
#include "store/CoinPackRewardPopup.h"
#include "store/OptionsToPurchaseCoinPack.h"
#include "store/ShopScreen.h"
#include "store/SimpleWarningUI.h"
#include "store/StoreUi.h"
#include "store/TransactionManager.h"

namespace vxc {

namespace {
constexpr auto OWN_TYPE = GlobalConstants::TransactionType::TX_TYPE_COINS_PACK;
}  // namespace

PurchaseCoinsPackPopUp::PurchaseCoinsPackPopUp() : AmountPurchasePopup(OWN_TYPE) {}

void PurchaseCoinsPackPopUp::OnDestroy() {
    AmountPurchasePopup::OnDestroy();
    // The subscription goes before the platform reference, because it hangs on an event that the
    // platform owns and this popup may be the last holder of that platform. Its callback also
    // captures this, so it must not outlive the popup.
    _storePurchaseEnd = {};
    _platform.reset();
}

void PurchaseCoinsPackPopUp::Init(ShopScreen* shopScreen, const CoinPackItem& coinPackItem,
                                  engine::GameObject* popupSpawnTransform, float unitPrice) {
    _shopScreen = shopScreen;
    _coinPackItem = coinPackItem;
    _popupSpawnTransform = popupSpawnTransform;
    _amount = unitPrice;
    // An app-store purchase buys the one product whatever the count: what the popup shows is what
    // is bought.
    const std::shared_ptr<TransactionPlatform>& platform = TransactionManager::Instance();
    _highestCount = platform && platform->SellsCoinPacks() ? 1 : LOOTBOX_AMOUNT_THRESHOLD_HIGH;
    // Pulls a count above the limit down to it: a count of 3 becomes 1 when the platform sells
    // coin packs itself. It must come before Redraw, which computes the total from this count.
    _currentLootBoxCount = std::min(_currentLootBoxCount, _highestCount);
    if (_headerText) _headerText->SetText(_coinPackItem.Name);
    if (_coinPackImage)
        _coinPackImage->SetSprite(StoreUi::Icon(ScreenTemplates::ToUpper(_coinPackItem.StoreId)));
    Redraw();
}

void PurchaseCoinsPackPopUp::Redraw() {
    if (_coinPackAmount) _coinPackAmount->SetText(std::to_string(_currentLootBoxCount) + "X");
    // The total comes from the item's own Price and the count: a Price of 2.5 with a count of 3 is
    // shown as 7.5, formatted by PriceText.
    if (_coinPackPrice)
        _coinPackPrice->SetText(
            StoreUi::PriceText(_coinPackItem.Price * static_cast<float>(_currentLootBoxCount)));
    UpdateButtonsInteractable();
}

void PurchaseCoinsPackPopUp::SetButtonsInteractable(bool interactable) {
    // The close and back buttons are left out on purpose of this list, so the player can still
    // leave while a payment runs. A button that is not set is skipped.
    for (auto* button : {&_increaseAmountButton, &_decreaseAmountButton, &_purchaseButton})
        if (*button) (*button)->SetInteractable(interactable);
}

void PurchaseCoinsPackPopUp::PurchaseCoinPack() {
    std::shared_ptr<TransactionPlatform> platform = TransactionManager::Instance();
    // An empty uid buys nothing, so no end would follow.
    if (_currentLootBoxCount <= 0 || _paying || !platform || _coinPackItem.Uid.empty()) return;
    StartPayment();
    // The subscription is made before the purchase call below, so an end that the platform reports
    // during that call is not missed. An earlier subscription is dropped first, while the platform
    // it belongs to is still held by _platform.
    if (platform->SellsCoinPacks()) {
        // An app-store purchase: its end comes as the platform's event, whatever the outcome.
        _storePurchaseEnd = {};
        _platform = platform;
        _storePurchaseEnd = engine::Subscription(platform->StorePurchaseEndEvent, [this] { EndPayment(); });
    }
    // Count and unit price travel separately here; passing the multiplied total from Redraw would
    // count the packs twice.
    platform->PurchaseCurrencyItem(_coinPackItem.Uid, _currentLootBoxCount, _coinPackItem.Price);
}

void PurchaseCoinsPackPopUp::OnTransactionSucceeded(GlobalConstants::TransactionType transactionType) {
    if (!IsOwnOutcome(transactionType)) return;
    EndPayment();
    // The reward reads the item and the count from this popup, so it is set up before Close. If it
    // cannot be spawned, the popup still closes.
    if (auto* reward =
            StoreUi::SpawnComponent<CoinPackRewardPopup>(_coinPackRewardPopup, _popupSpawnTransform.Get()))
        reward->Init(_coinPackItem, _currentLootBoxCount);
    Close();
}

void PurchaseCoinsPackPopUp::ShowOptionsToPurchaseCoinsPackPopUp() {
    if (auto* options = StoreUi::SpawnComponent<OptionsToPurchaseCoinPack>(_optionsToPurchaseCoinPack,
                                                                           _popupSpawnTransform.Get()))
        options->Init(_shopScreen.Get(), _coinPackItem, _popupSpawnTransform.Get());
    Close();
}

void PurchaseCoinsPackPopUp::RegisterTemplate() {
    engine::Templates::Register(TEMPLATE_NAME, [](engine::GameObject& holder) -> engine::GameObject& {
        auto& root = engine::GameObject::Create(TEMPLATE_NAME, &holder, true);
        auto& popup = root.AddComponent<PurchaseCoinsPackPopUp>();
        popup._paymentFailedWarning = SimpleWarningUI::PAYMENT_FAILED_TEMPLATE;
        popup._coinPackRewardPopup = CoinPackRewardPopup::TEMPLATE_NAME;
        popup._optionsToPurchaseCoinPack = OptionsToPurchaseCoinPack::TEMPLATE_NAME;
        popup._headerText = &ScreenTemplates::AddText(root, "HeaderText");
        popup._coinPackImage = &ScreenTemplates::AddImage(root, "CoinPackImage");
        popup._coinPackAmount = &ScreenTemplates::AddText(root, "CoinPackAmount");
        popup._coinPackPrice = &ScreenTemplates::AddText(root, "CoinPackPrice");
        engine::Ref<PurchaseCoinsPackPopUp> target(popup);
        // Turns a member function into a button callback that does nothing once the popup is gone.
        // IncreaseAmount and DecreaseAmount are inherited, and their member pointers convert to
        // this parameter type, so one helper serves them all.
        auto bind = [target](void (PurchaseCoinsPackPopUp::*action)()) {
            return [target, action] {
                if (target) ((*target).*action)();
            };
        };
        popup._increaseAmountButton = &ScreenTemplates::AddButton(
            root, "IncreaseButton", "+", bind(&PurchaseCoinsPackPopUp::IncreaseAmount));
        popup._decreaseAmountButton = &ScreenTemplates::AddButton(
            root, "DecreaseButton", "-", bind(&PurchaseCoinsPackPopUp::DecreaseAmount));
        popup._purchaseButton = &ScreenTemplates::AddButton(root, "PurchaseButton", "BUY",
                                                            bind(&PurchaseCoinsPackPopUp::PurchaseCoinPack));
        ScreenTemplates::AddButton(root, "BackButton", "BACK",
                                   bind(&PurchaseCoinsPackPopUp::ShowOptionsToPurchaseCoinsPackPopUp));
        popup._closeButton = &ScreenTemplates::AddButton(root, "CloseButton", "X", [target] {
            if (target) target->Close();
        });
        return root;
    });
}

}  // namespace vxc
