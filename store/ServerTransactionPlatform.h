#pragma once
// ServerTransactionPlatform: what the app-store platforms and the web platform share: the
// server's prices, the outcomes of a coin payment and the balance read again afterwards.
//
// A coin payment's outcome carries the type it was started with: success raises
// OnTransactionSucceeded, then reads the balance again; an error raises OnTransactionFailed, then
// shows the server's text in the error popup.

#include <functional>
#include <string>

#include "engine/Task.h"
#include "store/TransactionPlatform.h"

namespace vxc {

class ServerTransactionPlatform : public TransactionPlatform {
public:
    PriceTask<DynamicTimePriceResponse> GetAlienRevivePrice(
        std::string alienId, int timeStepIncrease, OnResult<DynamicTimePriceResponse> onSuccess = nullptr,
        OnError onError = nullptr) override;
    PriceTask<EggChancePriceResponse> GetEggChancePrice(std::string eggId, int chanceStepIncrease,
                                                        OnResult<EggChancePriceResponse> onSuccess = nullptr,
                                                        OnError onError = nullptr) override;
    PriceTask<DynamicTimePriceResponse> GetEggTimePrice(
        std::string eggId, int timeStepIncrease, OnResult<DynamicTimePriceResponse> onSuccess = nullptr,
        OnError onError = nullptr) override;
    PriceTask<PriceResponse> GetIncubatorSlotPrice(OnResult<PriceResponse> onSuccess = nullptr,
                                                   OnError onError = nullptr) override;
    PriceTask<PriceResponse> GetSeasonPassPrice(OnResult<PriceResponse> onSuccess = nullptr,
                                                OnError onError = nullptr) override;

protected:
    using TransactionPlatform::TransactionPlatform;

    // Reads the balance again: PlayerOnboardData's Coins, then SuccessfulStoreTransactionEvent; the
    // error popup when it fails.
    engine::Task<void> RefreshUserDetails();

    // The handlers of a coin payment of that type.
    std::function<void()> SuccessHandler(TransactionType type);
    std::function<void(const std::string&)> ErrorHandler(TransactionType type);
    void OnTransactionSuccess(TransactionType type);
    void OnTransactionError(TransactionType type, const std::string& message);
};

}  // namespace vxc
