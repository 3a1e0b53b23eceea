#pragma once
// CollectionStore: the store platform operations that the collection's paying screens use (the
// alien revive, the hatch boosts, the incubator slot, the season pass and the wallet reset), with
// the store platform's own names and arguments. Price lookups hand the reply to onSuccess or the
// error text to onError and complete with the reply (null on failure); payments report their
// outcome through TransactionEvents, typed by TransactionType, and show their own errors.
//
// Instance() is the platform the screens pay through; null until one is installed, and then the
// screens price and pay nothing. Main thread only.

#include <functional>
#include <memory>
#include <string>

#include "client/records/DynamicTimePriceResponse.h"
#include "client/records/EggChancePriceResponse.h"
#include "client/records/PriceResponse.h"
#include "core/common/GlobalConstants.h"
#include "engine/Task.h"

namespace vxc {

class CollectionStore {
public:
    template <class T>
    using OnPrice = std::function<void(const std::shared_ptr<T>&)>;
    using OnError = std::function<void(const std::string&)>;

    virtual ~CollectionStore() = default;

    virtual void ReviveAlienPayment(std::string alienUid, float price, int multiplier) = 0;
    virtual void BuyIncubatorSlotPayment(float price) = 0;
    virtual void BoostEggHatchTimePayment(std::string eggUid, float price, int multiplier) = 0;
    virtual void BuySeasonPassPayment(float price) = 0;
    virtual void BoostEggChancePayment(std::string eggUid, GlobalConstants::Alien alien,
                                       int chanceStepIncrease, float price) = 0;
    virtual void ResetTransactionState() = 0;
    virtual engine::Task<std::shared_ptr<DynamicTimePriceResponse>> GetAlienRevivePrice(
        std::string alienId, int timeStepIncrease, OnPrice<DynamicTimePriceResponse> onSuccess,
        OnError onError) = 0;
    virtual engine::Task<std::shared_ptr<EggChancePriceResponse>> GetEggChancePrice(
        std::string eggId, int chanceStepIncrease, OnPrice<EggChancePriceResponse> onSuccess,
        OnError onError) = 0;
    virtual engine::Task<std::shared_ptr<DynamicTimePriceResponse>> GetEggTimePrice(
        std::string eggId, int timeStepIncrease, OnPrice<DynamicTimePriceResponse> onSuccess,
        OnError onError) = 0;
    virtual engine::Task<std::shared_ptr<PriceResponse>> GetIncubatorSlotPrice(
        OnPrice<PriceResponse> onSuccess, OnError onError) = 0;
    virtual engine::Task<std::shared_ptr<PriceResponse>> GetSeasonPassPrice(OnPrice<PriceResponse> onSuccess,
                                                                            OnError onError) = 0;

    static CollectionStore* Instance() { return Installed(); }
    // Installs the platform the screens pay through (null removes it); the caller keeps it alive.
    static void SetInstance(CollectionStore* store) { Installed() = store; }

private:
    static CollectionStore*& Installed() {
        static CollectionStore* store = nullptr;
        return store;
    }
};

}  // namespace vxc
