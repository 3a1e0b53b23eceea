#pragma once
// TransactionPlatform: how the game makes the player pay on the device at hand, behind one
// contract: app-store purchases of coin packs, coin payments for game items, and the server's
// prices. Reached through TransactionManager::Instance().
//
// Outcomes: coin payments raise TransactionEvents::OnTransactionSucceeded or OnTransactionFailed
// with the type of that very payment; app-store purchases raise StorePurchaseEndEvent at the end
// of every attempt; SuccessfulStoreTransactionEvent follows a successful payment once the coin
// balance has been read again from the server. Errors are shown with the error popup; callers
// need not show them again. Refused arguments (an empty uid, rarity NONE, no store) end an
// operation silently.
//
// A platform is made through its Create, which starts what it needs (the store initialisation);
// it is shared, so the work it started finishes even after TransactionManager replaced it.
// Main thread only.

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "client/api/APIManager.h"
#include "client/records/DynamicTimePriceResponse.h"
#include "client/records/EggChancePriceResponse.h"
#include "client/records/PriceResponse.h"
#include "core/assets/AlienRarityStorage.h"
#include "core/common/GlobalConstants.h"
#include "core/gamedata/ShopItem.h"
#include "engine/Event.h"
#include "engine/Task.h"

namespace vxc::platform::purchasing {
class IStoreController;
}

namespace vxc {

class TransactionPlatform : public std::enable_shared_from_this<TransactionPlatform> {
public:
    using TransactionType = GlobalConstants::TransactionType;
    template <class T>
    using OnResult = APIManager::OnResult<T>;
    using OnError = APIManager::OnError;
    template <class T>
    using PriceTask = engine::Task<std::shared_ptr<T>>;

    // The lucky-wheel spin's payment type; it has no TransactionType member.
    static constexpr char TX_TYPE_LUCKY_WHEEL_SPIN[] = "lucky_wheel_spin";

    virtual ~TransactionPlatform() = default;
    TransactionPlatform(const TransactionPlatform&) = delete;
    TransactionPlatform& operator=(const TransactionPlatform&) = delete;

    // The payment type of an egg-chance boost by the egg's rarity; NONE has no entry.
    const std::map<GlobalConstants::AlienRarity, TransactionType> EGG_BOOST_CHANCE_MAP;

    engine::Event<> StorePurchaseEndEvent;
    engine::Event<> SuccessfulStoreTransactionEvent;
    void InvokeStorePurchaseEndEvent() { StorePurchaseEndEvent.Invoke(); }
    void InvokeSuccessfulStoreTransactionEvent() { SuccessfulStoreTransactionEvent.Invoke(); }

    // Store keys.
    static std::string GetAlienReviveTransactionKey(int minutes);
    static std::string GetEggTimeTransactionKey(int minutes);
    static std::string GetEggChanceTransactionKey(const std::string& rarity, int multiplier);
    static std::string GetEggShopItemTransactionKey(const std::string& alienName);
    static std::string GetEmoteShopItemTransactionKey(const std::string& alienName);

    // The contract, in its order.
    virtual void PurchaseCurrencyItem(std::string itemUid, int multiplier, float price) = 0;
    virtual void PurchaseShopItem(std::string title, std::string itemUid, int amount, float price) = 0;
    virtual void PurchaseShopItemWithKWLT(std::string itemUid, int amount) = 0;
    virtual void PurchaseShopItemWithCurrency(std::string title, std::string itemUid, int amount,
                                              float price) = 0;
    virtual void ReviveAlienPayment(std::string alienUid, float price, int multiplier) = 0;
    virtual void BuyIncubatorSlotPayment(float price) = 0;
    virtual void BoostEggHatchTimePayment(std::string eggUid, float price, int multiplier) = 0;
    virtual void BuySeasonPassPayment(float price) = 0;
    virtual void BoostEggChancePayment(std::string eggUid, GlobalConstants::Alien alien,
                                       int chanceStepIncrease, float price) = 0;
    virtual void PurchaseLuckyWheelSpin(std::function<void(const std::string&)> onSuccess) = 0;
    virtual void ResetTransactionState() = 0;
    virtual void ClearUserAddress() = 0;
    virtual PriceTask<DynamicTimePriceResponse> GetAlienRevivePrice(
        std::string alienId, int timeStepIncrease, OnResult<DynamicTimePriceResponse> onSuccess = nullptr,
        OnError onError = nullptr) = 0;
    virtual PriceTask<EggChancePriceResponse> GetEggChancePrice(
        std::string eggId, int chanceStepIncrease, OnResult<EggChancePriceResponse> onSuccess = nullptr,
        OnError onError = nullptr) = 0;
    virtual PriceTask<DynamicTimePriceResponse> GetEggTimePrice(
        std::string eggId, int timeStepIncrease, OnResult<DynamicTimePriceResponse> onSuccess = nullptr,
        OnError onError = nullptr) = 0;
    virtual PriceTask<PriceResponse> GetIncubatorSlotPrice(OnResult<PriceResponse> onSuccess = nullptr,
                                                           OnError onError = nullptr) = 0;
    virtual PriceTask<PriceResponse> GetSeasonPassPrice(OnResult<PriceResponse> onSuccess = nullptr,
                                                        OnError onError = nullptr) = 0;
    virtual PriceTask<PriceResponse> GetLuckyWheelPrice(OnResult<PriceResponse> onSuccess = nullptr,
                                                        OnError onError = nullptr) = 0;
    virtual PriceTask<PriceResponse> GetLootboxPrice(const ShopItem& shopItem,
                                                     OnResult<PriceResponse> onSuccess = nullptr,
                                                     OnError onError = nullptr) = 0;

    // Whether this platform sells coin packs through an app store now, and that store's product
    // collection (null when it does not). The shop decides by this, not by the platform's kind.
    virtual bool SellsCoinPacks() const { return CoinPackStore() != nullptr; }
    virtual platform::purchasing::IStoreController* CoinPackStore() const { return nullptr; }
    // Confirms with the game server every app-store purchase the store delivered and nobody has
    // finished yet (the app-store platforms; nothing elsewhere). Called when the shop opens.
    virtual void ConfirmOpenPurchases() {}

    // Whether PurchaseShopItemWithKWLT pays at all here (the wallet does; the app-store platforms
    // do nothing for it).
    virtual bool PaysWithSecondToken() const { return false; }

    const AlienRarityStorage& GetAlienRarityStorage() const { return _alienRarityStorage; }

protected:
    explicit TransactionPlatform(AlienRarityStorage alienRarityStorage);

    AlienRarityStorage _alienRarityStorage;
};

}  // namespace vxc
