#include "store/StoreTransactionPlatform.h"

#include <exception>
#include <optional>

#include "core/screens/ScreenManager.h"
#include "engine/Log.h"
#include "platform/purchasing/ConfigurationBuilder.h"
#include "platform/purchasing/OnlineServices.h"
#include "platform/purchasing/Purchasing.h"
#include "store/TransactionTypeConverter.h"

namespace vxc {

namespace purchasing = platform::purchasing;

namespace {
constexpr char LOG_PREFIX[] = "[StoreTransactionPlatform] ";
}  // namespace

engine::Task<void> StoreTransactionPlatform::Init() {
    auto self = shared_from_this();
    try {
        if (purchasing::OnlineServices::State() != purchasing::ServicesState::Initialized) {
            // Awaited as a named task: temporaries inside a co_await expression are not safe with
            // this compiler.
            engine::Task<void> services = purchasing::OnlineServices::InitializeAsync(SERVICES_ENVIRONMENT);
            co_await services;
        }
        auto builder = purchasing::ConfigurationBuilder::Instance(purchasing::StandardPurchasingModule{});
        for (const char* id : COIN_PACK_IDS) builder.AddProduct(id, purchasing::ProductType::Consumable);
        purchasing::Purchasing::Initialize(std::weak_ptr<purchasing::IStoreListener>(
                                               std::static_pointer_cast<StoreTransactionPlatform>(self)),
                                           builder);
    } catch (const std::exception& error) {
        engine::Debug::LogWarning(std::string(LOG_PREFIX) + "Init: " + error.what());
    }
}

void StoreTransactionPlatform::OnInitialized(
    const std::shared_ptr<purchasing::IStoreController>& controller) {
    _storeController = controller;
}

void StoreTransactionPlatform::OnInitializeFailed(purchasing::InitializationFailureReason reason,
                                                  const std::string& message) {
    engine::Debug::LogWarning(std::string(LOG_PREFIX) + "OnInitializeFailed: " +
                              purchasing::ToString(reason) + (message.empty() ? "" : ": " + message));
}

purchasing::PurchaseProcessingResult StoreTransactionPlatform::ProcessPurchase(const Product& product) {
    ConfirmWithServer(product);
    return purchasing::PurchaseProcessingResult::Pending;
}

void StoreTransactionPlatform::OnPurchaseFailed(const Product&, purchasing::PurchaseFailureReason,
                                                const std::string&) {
    InvokeStorePurchaseEndEvent();
}

void StoreTransactionPlatform::Consume(const Product& product) {
    if (_storeController) _storeController->ConfirmPendingPurchase(product);
}

engine::Task<void> StoreTransactionPlatform::SendReceipt(Product product, ReceiptSender send) {
    auto self = shared_from_this();
    bool confirmed = false;
    std::optional<std::string> refusal;
    try {
        // A named task: temporaries inside a co_await expression are not safe with this compiler.
        engine::Task<void> sent = send([&confirmed] { confirmed = true; },
                                       [&refusal](const std::string& message) { refusal = message; });
        co_await sent;
    } catch (const std::exception&) {
        refusal = ERROR_CONFIRMATION_FAILED;
    }
    if (confirmed && !refusal) {
        OnReceiptConfirmed(product);
    } else {
        OnReceiptRefused(refusal.value_or(ERROR_CONFIRMATION_FAILED));
    }
}

void StoreTransactionPlatform::OnReceiptConfirmed(const Product& product) {
    Consume(product);
    InvokeStorePurchaseEndEvent();
    RefreshUserDetails();
}

void StoreTransactionPlatform::OnReceiptRefused(const std::string& message) {
    InvokeStorePurchaseEndEvent();
    ScreenManager::ShowError(message);
}

void StoreTransactionPlatform::OnReceiptUnreadable() {
    InvokeStorePurchaseEndEvent();
    ScreenManager::ShowError(ERROR_RECEIPT_UNREADABLE);
}

// ------------------------------------------------------------------ coin payments

std::string StoreTransactionPlatform::GetTransactionTXType(TransactionType type) {
    _transactionType = type;
    return TransactionTypeConverter::WireText(type);
}

void StoreTransactionPlatform::PurchaseCurrencyItem(std::string itemUid, int, float) {
    if (itemUid.empty() || !_storeController) return;
    _storeController->InitiatePurchase(itemUid);
}

void StoreTransactionPlatform::PurchaseShopItem(std::string, std::string itemUid, int amount, float) {
    if (itemUid.empty()) return;
    constexpr TransactionType type = TransactionType::TX_TYPE_SHOP_ITEM;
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
    auto price = std::make_shared<PriceResponse>();
    price->MobilePrice = static_cast<float>(shopItem.MobilePrice);
    return PriceTask<PriceResponse>::FromResult(std::move(price));
}

}  // namespace vxc
