/*
 * Runs the season pass offer from price request to purchase. Start launches the price request, and
 * once that has ended the state is painted and the transaction events are bound, so no payment
 * outcome reaches the screen earlier. A tap on the buy button starts a payment with the stored
 * price, and its result comes back through the success or failure handler, not through a return
 * value. The two payment flags carry the state between tap and outcome, while the account record
 * decides which container is shown.
 */
#include "collection/seasonpass/SeasonPassScreen.h"

#include "client/api/APIManager.h"
#include "collection/common/CollectionUi.h"
#include "core/records/PlayerOnboardData.h"
#include "core/screens/ScreenManager.h"
#include "core/screens/ScreenTemplates.h"
#include "core/state/LocalDataStorage.h"
#include "engine/Templates.h"
#include "store/TransactionHandlerHelper.h"
#include "store/TransactionManager.h"

namespace vxc {

using TX = GlobalConstants::TransactionType;

void SeasonPassScreen::Start() { LoadPrice(); }

// Without a store the price step is skipped, yet the pass state is still painted and the events
// are still bound. The wait is tied to Lifetime(), since the code after it touches members.
engine::Task<void> SeasonPassScreen::LoadPrice() {
    if (TransactionPlatform* store = TransactionManager::Instance().get()) {
        engine::Ref<SeasonPassScreen> self(this);
        auto price =
            store->GetSeasonPassPrice([](const std::shared_ptr<PriceResponse>&) {},
                                      [self](const std::string& message) {
                                          // The callback may run after the screen is gone, so
                                          // members are touched only through the checked
                                          // reference. The message needs no screen and is shown
                                          // either way. The flag is kept because a later payment
                                          // failure would otherwise turn the button on again.
                                          if (self) {
                                              self->_priceFailed = true;
                                              if (self->_seasonPassPurchaseButton) {
                                                  self->_seasonPassPurchaseButton->SetInteractable(false);
                                              }
                                          }
                                          ScreenManager::ShowError(message);
                                      });
        _priceResponse = co_await price.BoundTo(Lifetime());
    }
    Init();
    // Binding comes after the first paint, and _bound records it so that OnDestroy can undo
    // exactly what was done.
    TransactionHandlerHelper::BindTransactionEvents(this);
    _bound = true;
}

// A screen closed while the price is still loading was never bound, so the unbind depends on the
// flag. The base class clean-up runs last.
void SeasonPassScreen::OnDestroy() {
    if (_bound) TransactionHandlerHelper::UnbindTransactionEvents(this);
    _bound = false;
    BaseScreen::OnDestroy();
}

// Reads the pass state afresh on each call, which is why the refresh after a purchase can simply
// call it again. Flags without a value count as false.
void SeasonPassScreen::Init() {
    LocalDataStorage* storage = LocalDataStorage::Instance();
    std::shared_ptr<PlayerOnboardData> record =
        storage && storage->PlayerData ? storage->PlayerData->GetPlayerOnboardData() : nullptr;
    // Declared outside the condition because the reference below may bind to it and must stay
    // valid until the end of the method.
    PlayerOnboardData stored;
    if (!record) stored = PlayerOnboardData::LoadPlayerOnboardData();
    const PlayerOnboardData& account = record ? *record : stored;
    SetPassContainer(account.SeasonPassActive().value_or(false), account.IsUltimate().value_or(false));
}

// An inactive pass gives the activate texts whatever isUltimate says: (false, true) reads
// "ACTIVATE", (true, false) reads "UPGRADE", and (true, true) leaves the first line and the reward
// empty and shows the active container.
void SeasonPassScreen::SetPassContainer(bool activeSeasonPass, bool isUltimate) {
    const bool full = activeSeasonPass && isUltimate;
    const char* firstLine = !activeSeasonPass ? SEASON_PASS_FIRST_LINE_ULTIMATE
                                              : (isUltimate ? "" : SEASON_PASS_FIRST_LINE_UPGRADE);
    const char* reward =
        !activeSeasonPass ? SEASON_PASS_REWARDS_ULTIMATE : (isUltimate ? "" : SEASON_PASS_REWARDS_UPGRADE);
    if (_priceDescriptionText) {
        _priceDescriptionText->SetText("<color=#" + CollectionUi::Rgb(_textColor) + ">" + firstLine +
                                       " <br> " + SEASON_PASS_SECOND_LINE + " </color>");
    }
    if (_priceAmountText) {
        // With no price response the amount stays blank instead of showing a zero.
        _priceAmountText->SetText(
            "<color=#" + CollectionUi::Rgb(_priceColor) + ">" +
            (_priceResponse ? CollectionUi::FormatFloat(_priceResponse->MobilePrice) : "") + " </color>");
    }
    if (_rewardText) _rewardText->SetText(reward);
    // Both containers are switched off first, then exactly one is switched on, so the two are
    // never left visible together.
    if (_inactivePassContainer) _inactivePassContainer->SetActive(false);
    if (_activePassContainer) _activePassContainer->SetActive(false);
    if (full && _activePassContainer) _activePassContainer->SetActive(true);
    if (!full && _inactivePassContainer) _inactivePassContainer->SetActive(true);
}

void SeasonPassScreen::OnClick_ActivateSeasonPass() {
    TransactionPlatform* store = TransactionManager::Instance().get();
    // The button can be tapped before the price arrives, so a missing response ends the call here.
    // The two flags block a repeated tap on their own, without relying on the button being off.
    if (!store || !_priceResponse || _paymentRunning || _passBought) return;
    // Set before the payment starts, so an outcome reported during the call below finds the flag
    // up and can clear it.
    _paymentRunning = true;
    if (_seasonPassPurchaseButton) _seasonPassPurchaseButton->SetInteractable(false);
    store->BuySeasonPassPayment(_priceResponse->MobilePrice);
}

// Outcomes of other transaction types are ignored, because they must not release this screen's
// payment flag.
void SeasonPassScreen::OnTransactionSucceeded(TX transactionType) {
    if (transactionType != TX::TX_TYPE_SEASON_PASS) return;
    // The pass is held now: the button stays off (the server refuses a second purchase) and the
    // screen shows the active pass without waiting for the refresh.
    _paymentRunning = false;
    _passBought = true;
    if (_seasonPassPurchaseButton) _seasonPassPurchaseButton->SetInteractable(false);
    LocalDataStorage* storage = LocalDataStorage::Instance();
    std::shared_ptr<PlayerOnboardData> record =
        storage && storage->PlayerData ? storage->PlayerData->GetPlayerOnboardData() : nullptr;
    if (record) {
        const PlayerOnboardData& r = *record;
        // Passes the record's current values back and changes only the two pass flags, both to
        // true. A new argument has to keep this order, since neighbouring booleans would swap
        // without a compile error.
        record->UpdateData(r.UID(), r.Name(), r.Onboarded(), r.IsEmailVerified(), r.CanApplyReferrer(), true,
                           true, r.Coins(), r.IsBanned(), r.CustomBanMessage(), r.BannedUntil(),
                           r.Timestamp(), r.HasAvailableShopItem(), r.AvailableReward, std::nullopt,
                           std::nullopt, std::nullopt);
        SetPassContainer(true, true);
    }
    RefreshAfterPurchase();
}

void SeasonPassScreen::OnTransactionFailed(TX transactionType) {
    if (transactionType != TX::TX_TYPE_SEASON_PASS) return;
    _paymentRunning = false;
    // The button comes back for another try only if the price request had not failed.
    if (_seasonPassPurchaseButton) _seasonPassPurchaseButton->SetInteractable(!_priceFailed);
}

// The three requests run one after another, each awaited before the next begins. The error
// callback captures nothing, so it does not depend on this screen still existing.
engine::Task<void> SeasonPassScreen::RefreshAfterPurchase() {
    auto onError = [](const std::string& message) { ScreenManager::ShowError(message); };
    engine::Task<void> aliens = APIManager::FetchAliens(nullptr, onError);
    co_await aliens.BoundTo(Lifetime());
    engine::Task<void> eggs = APIManager::FetchEggs(nullptr, onError);
    co_await eggs.BoundTo(Lifetime());
    // The daily task request yields a result that is not needed here, so it is reduced to a plain
    // task that can be awaited like the others.
    engine::Task<void> tasks = engine::DropResult(APIManager::GetDailyTasks(nullptr, onError));
    co_await tasks.BoundTo(Lifetime());
    Init();
}

void SeasonPassScreen::RegisterTemplate() {
    engine::Templates::Register(TEMPLATE_NAME, [](engine::GameObject& holder) -> engine::GameObject& {
        auto& root = engine::GameObject::Create(TEMPLATE_NAME, &holder, true);
        auto& screen = root.AddComponent<SeasonPassScreen>();
        screen.GameScreenType = vxc::GameScreenType::SeasonPass;
        auto& inactive = engine::GameObject::Create("InactivePassContainer", &root, true);
        ScreenTemplates::AddText(inactive, "Text", "GET THE SEASON PASS");
        auto& active = engine::GameObject::Create("ActivePassContainer", &root, true);
        ScreenTemplates::AddText(active, "Text", "SEASON PASS ACTIVE");
        // Starts hidden so that only the offer is visible until Init has read the account.
        active.SetActive(false);
        screen._inactivePassContainer = &inactive;
        screen._activePassContainer = &active;
        screen._priceDescriptionText = &ScreenTemplates::AddText(inactive, "PriceDescriptionText");
        screen._priceAmountText = &ScreenTemplates::AddText(inactive, "PriceAmountText");
        screen._rewardText = &ScreenTemplates::AddText(inactive, "RewardText");
        engine::Ref<SeasonPassScreen> target(screen);
        // The buy button sits inside the inactive container and disappears with it once the pass
        // is complete. The back button hangs on the root and stays reachable in both states.
        screen._seasonPassPurchaseButton =
            &ScreenTemplates::AddButton(inactive, "BuyButton", "BUY", [target] {
                if (target) target->OnClick_ActivateSeasonPass();
            });
        screen._currencyImage = &ScreenTemplates::AddImage(inactive, "CurrencyImage");
        ScreenTemplates::AddButton(root, "BackButton", "BACK", [target] {
            if (target) target->CloseScreen();
        });
        return root;
    });
}

}  // namespace vxc
