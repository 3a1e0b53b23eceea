/*
 * Stands between the payment screens and the Android platform: each call is handed on to a wrapped
 * instance, so its requests, replies and prices still come from there. Five of the payment calls
 * first append an entry to a list, and a state reset first raises a counter. Install builds the
 * pair and makes it the TransactionManager's instance; a test keeps the returned pointer and reads
 * the list through it after driving the screens. Code that took the earlier instance before
 * Install ran would bypass the record.
 */
#pragma once
// The store's Android platform for the collection tests, with a record of the payments the
// screens asked for (the price is not sent to the server, so the record is where it shows).
// Installed as TransactionManager's platform for the test's lifetime.

#include <memory>
#include <string>
#include <vector>

#include "core/assets/AlienRarityStorage.h"
#include "store/AndroidTransactionPlatform.h"
#include "store/TransactionManager.h"

namespace vxc::testing {

class RecordingPlatform : public TransactionPlatform {
public:
    // One recorded call, with the arguments as the caller gave them. The price is stored
    // unmultiplied: a revive of 12 minutes at 3 a minute is multiplier 12 and price 3, not 36.
    struct Payment {
        std::string kind;
        // The alien's or egg's uid; empty for the slot and the season pass, whose calls carry
        // none.
        std::string uid;
        // Holds the chance step increase for a "chance" entry, and a fixed 1 for the slot and the
        // season pass.
        int multiplier = 0;
        float price = 0;
    };

    static std::shared_ptr<RecordingPlatform> Install() {
        auto inner = AndroidTransactionPlatform::Create(AlienRarityStorage::Load());
        // The constructor is private, which std::make_shared could not reach, hence the plain new.
        auto platform = std::shared_ptr<RecordingPlatform>(new RecordingPlatform(inner));
        TransactionManager::SetInstance(platform);
        return platform;
    }

    // In call order. An entry means the payment was asked for, not that it succeeded: a refused
    // one stays in the list.
    std::vector<Payment> payments;
    int resets = 0;

    // This and the three shop purchases below are forwarded without an entry, so a test cannot
    // look for them in payments.
    void PurchaseCurrencyItem(std::string itemUid, int multiplier, float price) override {
        _inner->PurchaseCurrencyItem(std::move(itemUid), multiplier, price);
    }
    void PurchaseShopItem(std::string title, std::string itemUid, int amount, float price) override {
        _inner->PurchaseShopItem(std::move(title), std::move(itemUid), amount, price);
    }
    void PurchaseShopItemWithKWLT(std::string itemUid, int amount) override {
        _inner->PurchaseShopItemWithKWLT(std::move(itemUid), amount);
    }
    void PurchaseShopItemWithCurrency(std::string title, std::string itemUid, int amount,
                                      float price) override {
        _inner->PurchaseShopItemWithCurrency(std::move(title), std::move(itemUid), amount, price);
    }
    void ReviveAlienPayment(std::string alienUid, float price, int multiplier) override {
        // The uid is copied here before the next line moves it away; with the two lines swapped
        // the entry could hold an emptied string. The egg boosts below rely on the same order.
        payments.push_back({"revive", alienUid, multiplier, price});
        _inner->ReviveAlienPayment(std::move(alienUid), price, multiplier);
    }
    void BuyIncubatorSlotPayment(float price) override {
        payments.push_back({"slot", "", 1, price});
        _inner->BuyIncubatorSlotPayment(price);
    }
    void BoostEggHatchTimePayment(std::string eggUid, float price, int multiplier) override {
        payments.push_back({"time", eggUid, multiplier, price});
        _inner->BoostEggHatchTimePayment(std::move(eggUid), price, multiplier);
    }
    void BuySeasonPassPayment(float price) override {
        payments.push_back({"season pass", "", 1, price});
        _inner->BuySeasonPassPayment(price);
    }
    void BoostEggChancePayment(std::string eggUid, GlobalConstants::Alien alien, int chanceStepIncrease,
                               float price) override {
        payments.push_back({"chance", eggUid, chanceStepIncrease, price});
        _inner->BoostEggChancePayment(std::move(eggUid), alien, chanceStepIncrease, price);
    }
    void PurchaseLuckyWheelSpin(std::function<void(const std::string&)> onSuccess) override {
        _inner->PurchaseLuckyWheelSpin(std::move(onSuccess));
    }
    void ResetTransactionState() override {
        ++resets;
        _inner->ResetTransactionState();
    }
    void ClearUserAddress() override { _inner->ClearUserAddress(); }
    // The price queries return the wrapped platform's own task and give it the caller's callbacks,
    // so nothing here delays or alters a price.
    PriceTask<DynamicTimePriceResponse> GetAlienRevivePrice(std::string alienId, int step,
                                                            OnResult<DynamicTimePriceResponse> onSuccess,
                                                            OnError onError) override {
        return _inner->GetAlienRevivePrice(std::move(alienId), step, std::move(onSuccess),
                                           std::move(onError));
    }
    PriceTask<EggChancePriceResponse> GetEggChancePrice(std::string eggId, int step,
                                                        OnResult<EggChancePriceResponse> onSuccess,
                                                        OnError onError) override {
        return _inner->GetEggChancePrice(std::move(eggId), step, std::move(onSuccess), std::move(onError));
    }
    PriceTask<DynamicTimePriceResponse> GetEggTimePrice(std::string eggId, int step,
                                                        OnResult<DynamicTimePriceResponse> onSuccess,
                                                        OnError onError) override {
        return _inner->GetEggTimePrice(std::move(eggId), step, std::move(onSuccess), std::move(onError));
    }
    PriceTask<PriceResponse> GetIncubatorSlotPrice(OnResult<PriceResponse> onSuccess,
                                                   OnError onError) override {
        return _inner->GetIncubatorSlotPrice(std::move(onSuccess), std::move(onError));
    }
    PriceTask<PriceResponse> GetSeasonPassPrice(OnResult<PriceResponse> onSuccess, OnError onError) override {
        return _inner->GetSeasonPassPrice(std::move(onSuccess), std::move(onError));
    }
    PriceTask<PriceResponse> GetLuckyWheelPrice(OnResult<PriceResponse> onSuccess, OnError onError) override {
        return _inner->GetLuckyWheelPrice(std::move(onSuccess), std::move(onError));
    }
    PriceTask<PriceResponse> GetLootboxPrice(const ShopItem& shopItem, OnResult<PriceResponse> onSuccess,
                                             OnError onError) override {
        return _inner->GetLootboxPrice(shopItem, std::move(onSuccess), std::move(onError));
    }

private:
    // The base class is initialised before _inner, so the rarity storage is read while inner still
    // holds the pointer. Inner must not be null, as it is dereferenced here.
    explicit RecordingPlatform(std::shared_ptr<TransactionPlatform> inner)
        : TransactionPlatform(inner->GetAlienRarityStorage()), _inner(std::move(inner)) {}

    std::shared_ptr<TransactionPlatform> _inner;
};

}  // namespace vxc::testing
