/*
 * Drives app-store purchases from tap to server confirmation and sends coin payments to the game's
 * API. `_openPurchases` is the shared state: ProcessPurchase adds each delivered purchase, Confirm
 * starts at most one confirmation per entry, SendReceipt turns the reply into one of three
 * endings, and EndConfirmation removes the entry or frees it for another try. `_awaitedProducts`
 * links a tap to the delivery that follows it, so that a purchase kept open reports its error only
 * to a waiting player. Packs can be bought only after OnInitialized has stored the controller.
 */
#include "store/StoreTransactionPlatform.h"

#include <exception>
#include <optional>

#include "client/services/BaseService.h"
#include "core/screens/ScreenManager.h"
#include "core/state/DataEvents.h"
#include "core/state/LocalDataStorage.h"
#include "engine/Log.h"
#include "platform/purchasing/ConfigurationBuilder.h"
#include "platform/purchasing/OnlineServices.h"
#include "platform/purchasing/Purchasing.h"
#include "store/StoreUi.h"
#include "store/TransactionTypeConverter.h"

namespace vxc {

namespace purchasing = platform::purchasing;

namespace {
constexpr char LOG_PREFIX[] = "[StoreTransactionPlatform] ";
}  // namespace

engine::Task<void> StoreTransactionPlatform::Init() {
    auto self = shared_from_this();
    // The platform owns this subscription, so a handler holding a shared pointer would keep the
    // platform alive through itself; the weak one avoids that cycle. Made outside the try block,
    // the subscription also stays when the store setup below fails.
    _afterLogin = engine::Subscription(
        DataEvents::OnDeviceDetailsChanged,
        [weak = std::weak_ptr<TransactionPlatform>(self)](const std::optional<std::string>&) {
            if (auto live = weak.lock()) live->ConfirmOpenPurchases();
        });
    try {
        if (purchasing::OnlineServices::State() != purchasing::ServicesState::Initialized) {
            // Awaited as a named task: temporaries inside a co_await expression are not safe with
            // this compiler.
            engine::Task<void> services = purchasing::OnlineServices::InitializeAsync(SERVICES_ENVIRONMENT);
            co_await services;
        }
        auto builder = purchasing::ConfigurationBuilder::Instance(purchasing::StandardPurchasingModule{});
        for (const char* id : COIN_PACK_IDS) builder.AddProduct(id, purchasing::ProductType::Consumable);
        // The listener is handed over as a weak pointer, and the result comes back through
        // OnInitialized or OnInitializeFailed.
        purchasing::Purchasing::Initialize(std::weak_ptr<purchasing::IStoreListener>(
                                               std::static_pointer_cast<StoreTransactionPlatform>(self)),
                                           builder);
    } catch (const std::exception& error) {
        engine::Debug::LogWarning(std::string(LOG_PREFIX) + "Init: " + error.what());
    }
}

void StoreTransactionPlatform::OnInitialized(
    const std::shared_ptr<purchasing::IStoreController>& controller) {
    // Until this is set, PurchaseCurrencyItem and Consume do nothing.
    _storeController = controller;
}

void StoreTransactionPlatform::OnInitializeFailed(purchasing::InitializationFailureReason reason,
                                                  const std::string& message) {
    engine::Debug::LogWarning(std::string(LOG_PREFIX) + "OnInitializeFailed: " +
                              purchasing::ToString(reason) + (message.empty() ? "" : ": " + message));
}

purchasing::PurchaseProcessingResult StoreTransactionPlatform::ProcessPurchase(const Product& product) {
    // A transaction delivered again finds its existing entry: only the product is replaced, while
    // Confirming and Awaited survive, so a redelivery cannot start a second confirmation beside a
    // running one.
    OpenPurchase& open = _openPurchases[product.TransactionId];
    open.Purchase = product;
    // erase returns 1 if the player tapped this product and clears the mark, so one tap counts for
    // one delivery. A purchase delivered after a restart without a tap gives 0 and is confirmed
    // quietly.
    const bool awaited = _awaitedProducts.erase(product.Definition.Id) > 0;
    Confirm(product.TransactionId, awaited);
    // Pending holds even if Confirm has already sent the receipt: the store is told of the end
    // through Consume, once the server has accepted or finally refused it.
    return purchasing::PurchaseProcessingResult::Pending;
}

void StoreTransactionPlatform::OnPurchaseFailed(const Product& product,
                                                purchasing::PurchaseFailureReason reason,
                                                const std::string&) {
    // A mark left behind would make a later, untapped delivery of this product count as awaited.
    _awaitedProducts.erase(product.Definition.Id);
    InvokeStorePurchaseEndEvent();
    // The pack's earlier purchase waits for the store (a deferred payment): say so, as nothing
    // else would.
    if (reason == purchasing::PurchaseFailureReason::ExistingPurchasePending)
        ScreenManager::ShowError(ERROR_PURCHASE_PENDING);
}

void StoreTransactionPlatform::Consume(const Product& product) {
    if (_storeController) _storeController->ConfirmPendingPurchase(product);
}

std::vector<std::string> StoreTransactionPlatform::OpenPurchases() const {
    std::vector<std::string> ids;
    for (const auto& [id, open] : _openPurchases) ids.push_back(id);
    return ids;
}

void StoreTransactionPlatform::ConfirmOpenPurchases() {
    // Loops over a copy of the ids, because a confirmation that ends during the call erases its
    // entry and would invalidate an iterator into the map.
    for (const std::string& id : OpenPurchases()) Confirm(id, false);
}

bool StoreTransactionPlatform::SignedIn() {
    // Each missing link, from the storage down to an empty token, counts as signed out.
    if (!LocalDataStorage::Exist()) return false;
    LocalDataStorage* storage = LocalDataStorage::Instance();
    if (storage == nullptr || !storage->PlayerData) return false;
    const auto& account = storage->PlayerData->GetPlayerOnboardData();
    return account && account->AccessToken() && !account->AccessToken()->empty();
}

void StoreTransactionPlatform::Confirm(const std::string& transactionId, bool awaited) {
    auto found = _openPurchases.find(transactionId);
    if (found == _openPurchases.end()) return;
    OpenPurchase& open = found->second;
    // Raised but not lowered here, so an automatic call with false cannot cancel the wait of a
    // player who tapped earlier. It comes before the Confirming test so that a tap during a
    // running confirmation still gets its result shown.
    if (awaited) open.Awaited = true;
    if (open.Confirming) return;  // its ending comes with the running confirmation
    if (!SignedIn()) {
        // Without the player's token the server could only refuse it; it waits for the sign-in.
        if (open.Awaited) OnReceiptKept(open.Purchase, ERROR_CONFIRMATION_FAILED);
        return;
    }
    // The flag goes up and the product is copied before the call, because the ending may run
    // inside it: EndConfirmation can erase the entry, and `open` would then dangle.
    open.Confirming = true;
    const Product product = open.Purchase;
    ConfirmWithServer(product);
}

namespace {
// A refusal for good: the server read the receipt and will never take it.
bool RefusedForGood(const ServiceReply* reply) {
    // A missing reply, a 401 or a 500 gives false and leaves the purchase open for another try.
    return reply != nullptr && (reply->Status == 400 || reply->Status == 409 || reply->Status == 422);
}

}  // namespace

engine::Task<void> StoreTransactionPlatform::SendReceipt(Product product, ReceiptSender send) {
    // Looks unused, but keeps the platform alive across the wait, so that the endings below do not
    // run on a destroyed object.
    auto self = shared_from_this();
    bool confirmed = false;
    std::optional<std::string> failure;
    std::optional<std::string> refusal;
    FailureKind kind = FailureKind::None;
    try {
        // A named task: temporaries inside a co_await expression are not safe with this compiler.
        engine::Task<void> sent = send([&confirmed] { confirmed = true; },
                                       [&](const std::string& message) {
                                           failure = message;
                                           // Kind and reply are read inside the handler, where
                                           // they belong to the failure being reported, and kept
                                           // in locals for the decision after the wait.
                                           kind = BaseService::CurrentFailureKind();
                                           const ServiceReply* reply = BaseService::CurrentFailedReply();
                                           // A refused 422 without a server reason gives the text
                                           // "HTTP status 422".
                                           if (kind == FailureKind::Refused && RefusedForGood(reply))
                                               refusal = StoreUi::ServerReason().value_or(
                                                   "HTTP status " + std::to_string(reply->Status));
                                       });
        co_await sent;
    } catch (const std::exception& error) {
        engine::Debug::LogError(std::string(LOG_PREFIX) + "SendReceipt: " + error.what());
        failure = ERROR_CONFIRMATION_FAILED;
        kind = FailureKind::Unreachable;
    }
    // Both are tested because an exception after the success handler sets `failure` as well; the
    // purchase is then kept, not consumed. If neither handler ran, `failure` is empty and the last
    // branch keeps the purchase with the general message.
    if (confirmed && !failure) {
        OnReceiptConfirmed(product);
    } else if (refusal) {
        OnReceiptRefused(product, *refusal);
    } else {
        // The service's own argument checks name what is wrong; the exchange's line stays in the
        // log, and the player reads that the purchase waits.
        OnReceiptKept(product, kind == FailureKind::None && failure ? *failure : ERROR_CONFIRMATION_FAILED);
    }
}

bool StoreTransactionPlatform::EndConfirmation(const Product& product, bool finished) {
    auto found = _openPurchases.find(product.TransactionId);
    if (found == _openPurchases.end()) return false;
    // Read first, since both branches below lose the flag.
    const bool awaited = found->second.Awaited;
    if (finished) {
        _openPurchases.erase(found);
    } else {
        // Lowering Confirming lets the next try start, and lowering Awaited keeps an automatic one
        // from showing an error for an old tap.
        found->second.Confirming = false;
        found->second.Awaited = false;
    }
    return awaited;
}

void StoreTransactionPlatform::OnReceiptConfirmed(const Product& product) {
    // The entry goes before the end event is raised, so a listener or a new tap no longer finds
    // this pack open, and a tap starts a new purchase.
    EndConfirmation(product, true);
    Consume(product);
    InvokeStorePurchaseEndEvent();
    RefreshUserDetails();
}

void StoreTransactionPlatform::OnReceiptRefused(const Product& product, const std::string& reason) {
    EndConfirmation(product, true);
    // No later try could succeed, so the purchase is finished with the store too, which frees the
    // pack for a new one.
    Consume(product);
    InvokeStorePurchaseEndEvent();
    // Shown even when no tap is waiting, unlike the error of a kept purchase, because no further
    // try follows.
    ScreenManager::ShowError(ERROR_RECEIPT_REFUSED + reason);
}

void StoreTransactionPlatform::OnReceiptKept(const Product& product, const std::string& message) {
    const bool awaited = EndConfirmation(product, false);
    InvokeStorePurchaseEndEvent();
    if (awaited) ScreenManager::ShowError(message);
}

void StoreTransactionPlatform::OnReceiptUnreadable(const Product& product) {
    OnReceiptKept(product, ERROR_RECEIPT_UNREADABLE);
}

// ------------------------------------------------------------------ coin payments

std::string StoreTransactionPlatform::GetTransactionTXType(TransactionType type) {
    _transactionType = type;
    return TransactionTypeConverter::WireText(type);
}

void StoreTransactionPlatform::PurchaseCurrencyItem(std::string itemUid, int, float) {
    if (itemUid.empty() || !_storeController) return;
    // The pack's purchase is paid and still open: confirming it is what the player asks for (the
    // store would refuse a second one).
    for (const auto& [id, open] : _openPurchases) {
        if (open.Purchase.Definition.Id != itemUid) continue;
        // `id` refers to the map's own key, which Confirm may cause to be erased, so it is copied.
        // The return is needed for the same reason: the loop's iterator may no longer be valid.
        const std::string transactionId = id;
        Confirm(transactionId, true);
        return;
    }
    // Marked before the call, so a delivery that arrives during it already counts as awaited.
    _awaitedProducts.insert(itemUid);
    _storeController->InitiatePurchase(itemUid);
}

void StoreTransactionPlatform::PurchaseShopItem(std::string, std::string itemUid, int amount, float) {
    if (itemUid.empty()) return;
    constexpr TransactionType type = TransactionType::TX_TYPE_SHOP_ITEM;
    // The handlers get the local type, because another payment can overwrite `_transactionType`
    // before this reply arrives.
    APIManager::PurchaseShopItemWithCoins(itemUid, GetTransactionTXType(type), amount, SuccessHandler(type),
                                          ErrorHandler(type));
}

void StoreTransactionPlatform::PurchaseShopItemWithKWLT(std::string, int) {}

void StoreTransactionPlatform::PurchaseShopItemWithCurrency(std::string title, std::string itemUid,
                                                            int amount, float price) {
    PurchaseShopItem(std::move(title), std::move(itemUid), amount, price);
}

void StoreTransactionPlatform::ReviveAlienPayment(std::string alienUid, float, int multiplier) {
    if (alienUid.empty()) return;
    constexpr TransactionType type = TransactionType::TX_TYPE_ALIEN_REVIVE;
    APIManager::PurchaseReviveAlienPaymentWithCoins(GetTransactionTXType(type), alienUid, multiplier,
                                                    SuccessHandler(type), ErrorHandler(type));
}

void StoreTransactionPlatform::BuyIncubatorSlotPayment(float) {
    constexpr TransactionType type = TransactionType::TX_TYPE_INCUBATOR_SLOT;
    APIManager::PurchaseIncubatorSlotWithCoins(GetTransactionTXType(type), SuccessHandler(type),
                                               ErrorHandler(type));
}

void StoreTransactionPlatform::BoostEggHatchTimePayment(std::string eggUid, float, int multiplier) {
    if (eggUid.empty()) return;
    constexpr TransactionType type = TransactionType::TX_TYPE_EGG_BOOST_TIME;
    APIManager::PurchaseBoostEggHatchTimeWithCoins(GetTransactionTXType(type), eggUid, multiplier,
                                                   SuccessHandler(type), ErrorHandler(type));
}

void StoreTransactionPlatform::BuySeasonPassPayment(float) {
    constexpr TransactionType type = TransactionType::TX_TYPE_SEASON_PASS;
    APIManager::PurchaseSeasonPassWithCoins(GetTransactionTXType(type), SuccessHandler(type),
                                            ErrorHandler(type));
}

void StoreTransactionPlatform::BoostEggChancePayment(std::string eggUid, GlobalConstants::Alien alien,
                                                     int chanceStepIncrease, float) {
    const GlobalConstants::AlienRarity rarity = _alienRarityStorage.GetRarity(alien);
    // Returns before any request, so no payment outcome follows.
    if (rarity == GlobalConstants::AlienRarity::NONE || eggUid.empty()) return;
    auto found = EGG_BOOST_CHANCE_MAP.find(rarity);
    const TransactionType type = found == EGG_BOOST_CHANCE_MAP.end() ? TransactionType{} : found->second;
    APIManager::PurchaseBoostEggChanceTimeWithCoins(GetTransactionTXType(type), eggUid, chanceStepIncrease,
                                                    SuccessHandler(type), ErrorHandler(type));
}

void StoreTransactionPlatform::PurchaseLuckyWheelSpin(std::function<void(const std::string&)>) {
    // The spin has no TransactionType of its own: it raises no payment outcome (any type would be
    // another payment's), but its coins are read again and its error is shown.
    auto self = std::static_pointer_cast<StoreTransactionPlatform>(shared_from_this());
    APIManager::PurchaseLuckyWheelSpinWithCoins(
        TransactionTypeConverter::WireText(std::string(TX_TYPE_LUCKY_WHEEL_SPIN)),
        [self] { self->RefreshUserDetails(); },
        [](const std::string& message) { ScreenManager::ShowError(message); });
}

// ------------------------------------------------------------------ prices

TransactionPlatform::PriceTask<PriceResponse> StoreTransactionPlatform::GetLuckyWheelPrice(
    OnResult<PriceResponse> onSuccess, OnError onError) {
    return APIManager::GetLuckyWheelPrice(std::move(onSuccess), std::move(onError));
}

TransactionPlatform::PriceTask<PriceResponse> StoreTransactionPlatform::GetLootboxPrice(
    const ShopItem& shopItem, OnResult<PriceResponse>, OnError) {
    // The price is already in the item, so no request is made. Callers read it from the returned
    // task; the callbacks are not called here.
    auto price = std::make_shared<PriceResponse>();
    price->MobilePrice = static_cast<float>(shopItem.MobilePrice);
    return PriceTask<PriceResponse>::FromResult(std::move(price));
}

}  // namespace vxc
