/*
 * Checks the texts an operation needs, writes them into a JSON body, and hands the base's
 * ParseRequestAsync an endpoint, a verb, an error text and the caller's callbacks. The two paid
 * spins also pass a follow-up that runs between reading the record and calling onSuccess: one
 * refreshes the eggs, the other the coins. The coin spin has to withhold its reward when that
 * refresh fails, so its follow-up, its success callback and ThenPassOn share one string, where
 * empty means no failure.
 */
#include "client/services/LuckyWheelService.h"

#include "client/records/ConfirmInvestmentPayload.h"
#include "client/records/LuckyWheelSpinRequest.h"
#include "client/records/PointsAvailableRequest.h"
#include "core/state/LocalDataStorage.h"
#include "platform/json/Mapper.h"

namespace vxc {
namespace {

// The function is taken by value so that the coroutine's frame owns it for as long as the refresh
// is awaited. With no function set the task simply ends, and the spin goes on.
engine::Task<void> RefreshEggs(std::function<engine::Task<void>()> fetchEggs) {
    if (fetchEggs) co_await fetchEggs();
}

// Takes the server's coin balance into the stored account record; a failure is left in
// `failure` so that the spin is not passed on.
engine::Task<void> RefreshCoins(std::function<engine::Task<std::optional<int>>()> getUserCoins,
                                std::shared_ptr<std::string> failure, std::string prefix) {
    std::optional<int> coins;
    if (getUserCoins) coins = co_await getUserCoins();
    // Tests whether a balance was read, not its amount: a balance of 0 passes and is stored. A
    // missing getter and a failed read both leave `coins` unset and end here.
    if (!coins) {
        *failure = prefix + BaseService::DETAIL_NULL_RECORD;
        co_return;
    }
    // Looked up only after the await, so the checks describe the storage as it is when the coins
    // are written, not as it was when the request began.
    LocalDataStorage* storage = LocalDataStorage::Instance();
    if (storage == nullptr || !storage->PlayerData || !storage->PlayerData->GetPlayerOnboardData()) {
        *failure = prefix + LuckyWheelService::DETAIL_STORAGE_ISSUES;
        co_return;
    }
    storage->PlayerData->GetPlayerOnboardData()->UpdateCoins(coins);
}

}  // namespace

// Awaits the whole request before looking at `failure`, because RefreshCoins fills that string
// while the request runs. If the request itself failed, the string is still empty and the null
// record goes through without a second report.
engine::Task<std::shared_ptr<WheelSpinResponse>> LuckyWheelService::ThenPassOn(
    engine::Task<std::shared_ptr<WheelSpinResponse>> spin, std::shared_ptr<std::string> failure,
    OnError onError) {
    std::shared_ptr<WheelSpinResponse> record = co_await spin;
    if (!failure->empty()) {
        // A record may well exist here. It is replaced by null so that the awaited result agrees
        // with the success callback, which was not called either.
        HandleError(*failure, onError);
        co_return nullptr;
    }
    co_return record;
}

engine::Task<std::shared_ptr<FreeSpinResponse>> LuckyWheelService::CheckFreeSpin(
    OnResult<FreeSpinResponse> onSuccess, OnError onError) const {
    return ParseRequestAsync<FreeSpinResponse>(
        "CheckFreeSpin", Call{ENDPOINT_LUCKY_WHEEL_CHECK_FREE, {}, Method::GET, ERROR_LUCKY_WHEEL_CHECK_FREE},
        nullptr, std::move(onSuccess), std::move(onError));
}

engine::Task<std::shared_ptr<FreeSpinResponse>> LuckyWheelService::CheckMobileFreeSpin(
    OnResult<FreeSpinResponse> onSuccess, OnError onError) const {
    return ParseRequestAsync<FreeSpinResponse>(
        "CheckMobileFreeSpin",
        Call{ENDPOINT_LUCKY_WHEEL_CHECK_MOBILE_FREE, {}, Method::GET, ERROR_LUCKY_WHEEL_CHECK_FREE}, nullptr,
        std::move(onSuccess), std::move(onError));
}

engine::Task<std::shared_ptr<WheelSpinResponse>> LuckyWheelService::SpinWheel(
    std::string uid, OnResult<WheelSpinResponse> onSuccess, OnError onError) const {
    static constexpr char OPERATION[] = "SpinWheel";
    if (!RequireText(OPERATION, "uid", uid, onError, DETAIL_UID_REQUIRED))
        return NoRecord<WheelSpinResponse>();
    std::string body = platform::json::WriteText(LuckyWheelSpinRequest{std::move(uid)});
    // Captures a copy of the function instead of `this`, so the follow-up does not depend on the
    // service still existing when the reply arrives. The spin record is not needed for the
    // refresh.
    Store<WheelSpinResponse> refresh = [fetchEggs =
                                            _refreshes.FetchEggs](std::shared_ptr<WheelSpinResponse>) {
        return RefreshEggs(fetchEggs);
    };
    return ParseRequestAsync<WheelSpinResponse>(
        OPERATION, Call{ENDPOINT_LUCKY_WHEEL_SPIN, std::move(body), Method::POST, ERROR_LUCKY_WHEEL_SPIN},
        std::move(refresh), std::move(onSuccess), std::move(onError));
}

engine::Task<std::shared_ptr<WheelSpinResponse>> LuckyWheelService::MobileSpinWheel(
    OnResult<WheelSpinResponse> onSuccess, OnError onError) const {
    static constexpr char OPERATION[] = "MobileSpinWheel";
    // Lives on the heap because this method can return before the request ends: RefreshCoins
    // writes it, while passOn and ThenPassOn read it later.
    auto failure = std::make_shared<std::string>();
    // The prefix is built now, with an empty detail, so the follow-up needs no service;
    // RefreshCoins appends the detail to it.
    Store<WheelSpinResponse> refresh =
        [getUserCoins = _refreshes.GetUserCoins, failure, prefix = FailureText(OPERATION, "")](
            std::shared_ptr<WheelSpinResponse>) { return RefreshCoins(getUserCoins, failure, prefix); };
    // The reward reaches the caller only once the balance is the server's.
    OnResult<WheelSpinResponse> passOn = [onSuccess,
                                          failure](const std::shared_ptr<WheelSpinResponse>& record) {
        if (failure->empty() && onSuccess) onSuccess(record);
    };
    // onError is copied, not moved, since both sides may need it: the request for its own
    // failures, ThenPassOn for the one the follow-up left.
    return ThenPassOn(
        ParseRequestAsync<WheelSpinResponse>(
            OPERATION, Call{ENDPOINT_LUCKY_WHEEL_MOBILE_SPIN, {}, Method::POST, ERROR_LUCKY_WHEEL_SPIN},
            std::move(refresh), std::move(passOn), onError),
        failure, onError);
}

engine::Task<std::shared_ptr<WheelSpinResponse>> LuckyWheelService::FreeSpin(
    OnResult<WheelSpinResponse> onSuccess, OnError onError) const {
    return ParseRequestAsync<WheelSpinResponse>(
        "FreeSpin", Call{ENDPOINT_LUCKY_WHEEL_FREE_SPIN, {}, Method::POST, ERROR_LUCKY_WHEEL_FREE_SPIN},
        nullptr, std::move(onSuccess), std::move(onError));
}

engine::Task<std::shared_ptr<DiscountPtsAvailableResponse>> LuckyWheelService::CheckWheelAvailablePoints(
    std::string walletAddress, OnResult<DiscountPtsAvailableResponse> onSuccess, OnError onError) const {
    static constexpr char OPERATION[] = "CheckWheelAvailablePoints";
    // The check must come before the body is written, because the address is moved into it.
    if (!RequireText(OPERATION, "walletAddress", walletAddress, onError, DETAIL_ADDRESS_REQUIRED)) {
        return NoRecord<DiscountPtsAvailableResponse>();
    }
    std::string body = platform::json::WriteText(PointsAvailableRequest{std::move(walletAddress)});
    return ParseRequestAsync<DiscountPtsAvailableResponse>(
        OPERATION,
        Call{ENDPOINT_LUCKY_WHEEL_POINTS_AVAILABLE, std::move(body), Method::POST, ERROR_LUCKY_WHEEL},
        nullptr, std::move(onSuccess), std::move(onError));
}

engine::Task<std::shared_ptr<CreateInvestmentResponse>> LuckyWheelService::CreateInvestment(
    std::string walletAddress, OnResult<CreateInvestmentResponse> onSuccess, OnError onError) const {
    static constexpr char OPERATION[] = "CreateInvestment";
    if (!RequireText(OPERATION, "walletAddress", walletAddress, onError, DETAIL_ADDRESS_REQUIRED)) {
        return NoRecord<CreateInvestmentResponse>();
    }
    // Sends the same body type as CheckWheelAvailablePoints; the endpoint and the record read back
    // are what differ.
    std::string body = platform::json::WriteText(PointsAvailableRequest{std::move(walletAddress)});
    return ParseRequestAsync<CreateInvestmentResponse>(
        OPERATION,
        Call{ENDPOINT_LUCKY_WHEEL_CREATE_INVESTMENT, std::move(body), Method::POST, ERROR_LUCKY_WHEEL},
        nullptr, std::move(onSuccess), std::move(onError));
}

engine::Task<std::shared_ptr<WheelSpinResponse>> LuckyWheelService::ConfirmInvestment(
    std::string walletAddress, std::string message, std::string signature,
    OnResult<WheelSpinResponse> onSuccess, OnError onError) const {
    static constexpr char OPERATION[] = "ConfirmInvestment";
    // The || stops at the first empty text, so one call gives one report: with both message and
    // signature empty, only the message is named.
    if (!RequireText(OPERATION, "walletAddress", walletAddress, onError, DETAIL_ADDRESS_REQUIRED) ||
        !RequireText(OPERATION, "message", message, onError, DETAIL_MESSAGE_REQUIRED) ||
        !RequireText(OPERATION, "signature", signature, onError, DETAIL_SIGNATURE_REQUIRED)) {
        return NoRecord<WheelSpinResponse>();
    }
    std::string body = platform::json::WriteText(
        ConfirmInvestmentPayload{std::move(walletAddress), std::move(message), std::move(signature)});
    return ParseRequestAsync<WheelSpinResponse>(
        OPERATION,
        Call{ENDPOINT_LUCKY_WHEEL_CONFIRM_INVESTMENT, std::move(body), Method::POST, ERROR_LUCKY_WHEEL},
        nullptr, std::move(onSuccess), std::move(onError));
}

}  // namespace vxc
