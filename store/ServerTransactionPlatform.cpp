/*
 * Connects coin payments and price look-ups to the server through APIManager. SuccessHandler and
 * ErrorHandler give a payment two callbacks bound to its type; the success path reports the
 * payment, then calls RefreshUserDetails, which stores the new Coins and raises
 * SuccessfulStoreTransactionEvent so that a screen such as the shop can redraw. The price methods
 * keep no state and hand back the server's task. The object must be owned by a shared_ptr, because
 * the refresh and both handlers call shared_from_this.
 */
#include "store/ServerTransactionPlatform.h"

#include <exception>
#include <memory>

#include "core/screens/ScreenManager.h"
#include "core/state/LocalDataStorage.h"
#include "core/state/TransactionEvents.h"
#include "engine/Log.h"

namespace vxc {

namespace {
constexpr char LOG_PREFIX[] = "[ServerTransactionPlatform] ";
}  // namespace

engine::Task<void> ServerTransactionPlatform::RefreshUserDetails() {
    // Held by the coroutine and by the reply callback, so the platform outlives the request even
    // if its other owners let go meanwhile.
    auto self = shared_from_this();
    try {
        auto details = APIManager::GetUserDetails(
            [self](const std::shared_ptr<UserDetailsResponse>& reply) {
                // A reply queued before shutdown can run once quitting has begun, when
                // Instance() no longer creates the storage and returns null.
                LocalDataStorage* storage = LocalDataStorage::Instance();
                auto* player = storage ? storage->PlayerData.get() : nullptr;
                if (player && player->GetPlayerOnboardData())
                    player->GetPlayerOnboardData()->UpdateCoins(reply->Coins);
                // Raised even when there was no player data to update, so listeners must not take
                // it as proof that Coins changed.
                self->InvokeSuccessfulStoreTransactionEvent();
            },
            [](const std::string& message) { ScreenManager::ShowError(message); });
        co_await details;
    } catch (const std::exception& error) {
        // An exception stops here, in the log, because OnTransactionSuccess does not wait for this
        // task and could not catch it. An error reported through the second callback goes to the
        // popup instead.
        engine::Debug::LogError(std::string(LOG_PREFIX) + "RefreshUserDetails: " + error.what());
    }
}

// ------------------------------------------------------------------ coin payments

std::function<void()> ServerTransactionPlatform::SuccessHandler(TransactionType type) {
    // The handler owns a reference to the platform, so a payment that finishes late still has an
    // object to report to.
    auto self = std::static_pointer_cast<ServerTransactionPlatform>(shared_from_this());
    return [self, type] { self->OnTransactionSuccess(type); };
}

std::function<void(const std::string&)> ServerTransactionPlatform::ErrorHandler(TransactionType type) {
    auto self = std::static_pointer_cast<ServerTransactionPlatform>(shared_from_this());
    return [self, type](const std::string& message) { self->OnTransactionError(type, message); };
}

void ServerTransactionPlatform::OnTransactionSuccess(TransactionType type) {
    TransactionEvents::OnTransactionSucceededInvoke(type);
    // Not awaited: listeners of the success event have already run, and the new balance is
    // announced separately by the refresh.
    RefreshUserDetails();
}

void ServerTransactionPlatform::OnTransactionError(TransactionType type, const std::string& message) {
    TransactionEvents::OnTransactionFailedInvoke(type);
    ScreenManager::ShowError(message);
}

// ------------------------------------------------------------------ prices

TransactionPlatform::PriceTask<DynamicTimePriceResponse> ServerTransactionPlatform::GetAlienRevivePrice(
    std::string alienId, int, OnResult<DynamicTimePriceResponse> onSuccess, OnError onError) {
    // The step count is unnamed and unused: the request carries the id alone.
    return APIManager::GetAlienRevivePrice(std::move(alienId), std::move(onSuccess), std::move(onError));
}

TransactionPlatform::PriceTask<EggChancePriceResponse> ServerTransactionPlatform::GetEggChancePrice(
    std::string eggId, int, OnResult<EggChancePriceResponse> onSuccess, OnError onError) {
    return APIManager::GetEggChancePrice(std::move(eggId), std::move(onSuccess), std::move(onError));
}

TransactionPlatform::PriceTask<DynamicTimePriceResponse> ServerTransactionPlatform::GetEggTimePrice(
    std::string eggId, int, OnResult<DynamicTimePriceResponse> onSuccess, OnError onError) {
    return APIManager::GetEggTimePrice(std::move(eggId), std::move(onSuccess), std::move(onError));
}

TransactionPlatform::PriceTask<PriceResponse> ServerTransactionPlatform::GetIncubatorSlotPrice(
    OnResult<PriceResponse> onSuccess, OnError onError) {
    return APIManager::GetIncubatorSlotPrice(std::move(onSuccess), std::move(onError));
}

TransactionPlatform::PriceTask<PriceResponse> ServerTransactionPlatform::GetSeasonPassPrice(
    OnResult<PriceResponse> onSuccess, OnError onError) {
    return APIManager::GetSeasonPassPrice(std::move(onSuccess), std::move(onError));
}

}  // namespace vxc
