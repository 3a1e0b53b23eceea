/*
 * Sells a chosen number of lootboxes for coins or for the second token. Both payment methods check
 * their preconditions first, then call StartPayment, and each later way out has to reach
 * EndPayment or the buttons stay off. A coin payment with a discount takes a detour:
 * PayWithDiscount waits for the server to create the discount and only then joins the ordinary
 * path in PayWithCoins. The members _discount and _discountCreated carry that state between
 * attempts, so a second try after a failed payment keeps the lower price without creating the
 * discount again.
 */
#include "store/PurchaseLootboxPopup.h"

#include "client/api/APIManager.h"
#include "client/records/MobileDiscountCreateResponse.h"
#include "core/common/StringUtils.h"
#include "core/screens/LootboxRewardPopup.h"
#include "core/screens/ScreenManager.h"
#include "core/screens/ScreenTemplates.h"
#include "engine/Log.h"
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
    // Looked up before Redraw, because the total shown there depends on it. The popup keeps its
    // own copy, so a discount recorded after this point has no effect until Init runs again.
    _discount = StoreUi::RecordedDiscount(_shopItem.Uid);
    Redraw();
}

float PurchaseLootboxPopup::UnitCoinPrice() const {
    // The one source for both the total on screen and the balance check, so the two cannot
    // disagree about the price of a lootbox.
    return _discount ? _discount->DiscountedPrice : static_cast<float>(_shopItem.MobilePrice);
}

void PurchaseLootboxPopup::Redraw() {
    if (_lootboxAmount) _lootboxAmount->SetText(std::to_string(_currentLootBoxCount) + "X");
    // With a discounted price of 80 and a count of 3 the text is made from 240; without a discount
    // the same count multiplies MobilePrice.
    if (_lootboxCurrencyPrice)
        _lootboxCurrencyPrice->SetText(StringUtils::GetFormattedCurrencyString(
            static_cast<float>(_currentLootBoxCount) * UnitCoinPrice()));
    UpdateButtonsInteractable();
}

void PurchaseLootboxPopup::SetButtonsInteractable(bool interactable) {
    for (auto* button : {&_increaseAmountButton, &_decreaseAmountButton, &_purchaseWithCurrencyButton,
                         &_purchaseWithKWLTButton})
        if (*button) (*button)->SetInteractable(interactable);
}

void PurchaseLootboxPopup::PurchaseLootBoxWithCurrency() {
    TransactionPlatform* platform = StoreUi::Platform();
    // The _paying test turns away a second press while an earlier payment, or the creation of its
    // discount, is still under way.
    if (_currentLootBoxCount <= 0 || _paying || !platform) return;
    // The platform would refuse it silently, and no outcome would give the buttons back.
    if (_shopItem.Uid.empty()) {
        ScreenManager::ShowError(ERROR_NO_ITEM);
        return;
    }
    const std::optional<int> coins = StoreUi::Coins();
    // Only a known balance can refuse the payment; when Coins returns nothing, the purchase goes
    // on and the platform decides. With a unit price of 80 and a count of 3, a balance of 239 is
    // refused and 240 passes. The test stands before StartPayment, so a refusal leaves no payment
    // to end.
    if (coins && static_cast<float>(*coins) < UnitCoinPrice() * static_cast<float>(_currentLootBoxCount)) {
        ShowNotEnoughCurrencyPopup();
        return;
    }
    StartPayment();
    // Once the server has accepted the discount, a retry goes straight to PayWithCoins, which
    // still charges the discounted price because _discount is kept.
    if (_discount && !_discountCreated) {
        PayWithDiscount();
    } else {
        PayWithCoins();
    }
}

void PurchaseLootboxPopup::PayWithCoins() {
    TransactionPlatform* platform = StoreUi::Platform();
    // The platform is fetched again because PayWithDiscount may have waited for the server since
    // the first check. If it is gone by now, the payment already started has to be ended here to
    // free the buttons.
    if (!platform) return EndPayment();
    platform->PurchaseShopItemWithCurrency(_shopItem.Title, _shopItem.Uid, _currentLootBoxCount,
                                           _discount ? _discount->DiscountedPrice : _amount);
}

engine::Task<void> PurchaseLootboxPopup::PayWithDiscount() {
    // A copy in the coroutine's own frame, so the values sent to the server and the id forgotten
    // afterwards are the same even if the member changes during the wait.
    const DiscountData discount = *_discount;
    // Shared between this coroutine and the error callback, which holds its own reference. The
    // callback can therefore still write to it after the coroutine's frame is gone.
    auto refusal = std::make_shared<std::optional<std::string>>();
    std::shared_ptr<MobileDiscountCreateResponse> created;
    try {
        engine::Task<std::shared_ptr<MobileDiscountCreateResponse>> create = APIManager::CreateDiscountMobile(
            discount.ShopItemId, discount.DiscountAmount, nullptr,
            [refusal](const std::string&) { *refusal = StoreUi::ServerReason().value_or(ERROR_DISCOUNT); });
        // The wait is tied to the popup's lifetime, since the code after it uses members of the
        // popup.
        created = co_await create.BoundTo(Lifetime());
    } catch (const std::exception& error) {
        // A reply that is no record of the discount.
        engine::Debug::LogError(std::string("[PurchaseLootboxPopup] PayWithDiscount: ") + error.what());
        // A reason that the error callback has already stored is kept, as it says more than the
        // general text.
        if (!refusal->has_value()) *refusal = ERROR_DISCOUNT;
    }
    // Three outcomes count as a refusal: a stored reason, no reply at all, and a reply whose
    // IsSuccess is false. The last two may come without a reason, so value_or supplies the general
    // text.
    if (refusal->has_value() || !created || !created->IsSuccess) {
        ScreenManager::ShowError(refusal->value_or(ERROR_DISCOUNT));
        EndPayment();
        co_return;
    }
    // The server holds the discount now and applies it to the payment.
    _discountCreated = true;
    // Only the recorded entry is removed. The popup's _discount stays, so the price shown and
    // charged remains the discounted one for this payment and any retry.
    StoreUi::ForgetDiscount(discount.ShopItemId);
    PayWithCoins();
}

void PurchaseLootboxPopup::PurchaseLootBoxWithKWLT() {
    TransactionPlatform* platform = StoreUi::Platform();
    // Platforms that do not take the second token end here, before StartPayment, so the buttons
    // stay as they were. Unlike the coin path, no balance is checked on this side.
    if (_currentLootBoxCount <= 0 || _paying || !platform || !platform->PaysWithSecondToken()) return;
    if (_shopItem.Uid.empty()) {
        ScreenManager::ShowError(ERROR_NO_ITEM);
        return;
    }
    StartPayment();
    platform->PurchaseShopItemWithKWLT(_shopItem.Uid, _currentLootBoxCount);
}

void PurchaseLootboxPopup::OnTransactionSucceeded(GlobalConstants::TransactionType transactionType) {
    if (!IsOwnOutcome(transactionType)) return;
    EndPayment();
    // Item and count are handed over before Close, while this popup still holds them. A reward
    // that cannot be spawned does not keep the popup open.
    if (auto* reward =
            StoreUi::SpawnComponent<LootboxRewardPopup>(_lootboxRewardPopup, _popupSpawnTransform.Get()))
        reward->Init(_shopItem, _currentLootBoxCount);
    Close();
}

void PurchaseLootboxPopup::ShowOptionPopup() {
    // Only the item is passed on, not the count, so coming back through the options popup begins
    // with a freshly set up purchase popup.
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
        // Wraps a member function so that a press after the popup is gone does nothing; the
        // callback holds a Ref that is tested first, not a raw pointer.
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
        // The panel is built with the popup but starts inactive, waiting for
        // ShowNotEnoughCurrencyPopup when a coin payment is refused.
        warning.gameObject().SetActive(false);
        popup._notEnoughCurrencyWarning = &warning;
        return root;
    });
}

}  // namespace vxc
