/*
 * Sends a new player's set-up requests and turns the replies into records, callbacks or reported
 * failures. The methods that take an argument are plain functions: they check it, build the
 * request and pass the pending exchange to a static coroutine that awaits and reads it. The
 * remaining methods hand a call description to the base class helpers, which do the reading. The
 * static readers hold no pointer to the service, so what they need, the refreshes included,
 * travels in by value. The only local state written directly here is the account's name, after the
 * server has confirmed it.
 */
#include "client/services/OnboardingService.h"

#include <fmt/format.h>

#include <exception>

#include "client/records/SetUsernameErrorResponse.h"
#include "client/records/UserSetFirstAlien.h"
#include "client/records/UserSetUsername.h"
#include "core/state/LocalDataStorage.h"
#include "engine/Log.h"
#include "platform/json/Mapper.h"

namespace vxc {
namespace {

// Gives the argument checks a task to return, since their callers are not coroutines and cannot
// co_return. T{} is a null pointer for the record methods and an empty optional for SetFirstAlien.
template <class T>
engine::Task<T> Refused() {
    co_return T{};
}

// The signed-in account's name; no event, so it reaches the device with the record's next save.
void StoreUsername(const std::string& name) {
    LocalDataStorage* storage = LocalDataStorage::Instance();
    // Without local storage or player data the name is dropped silently, and SetUsername still
    // counts as a success.
    if (storage == nullptr || !storage->PlayerData) return;
    if (const std::shared_ptr<PlayerOnboardData>& account = storage->PlayerData->GetPlayerOnboardData()) {
        account->UpdateUsername(name);
    }
}

}  // namespace

engine::Task<std::shared_ptr<SetUsernameSuccessResponse>> OnboardingService::SetUsername(
    std::string username, OnResult<SetUsernameSuccessResponse> onSuccess, OnError onError) const {
    static constexpr char OPERATION[] = "SetUsername";
    if (!RequireText(OPERATION, "username", username, onError, DETAIL_USERNAME_REQUIRED)) {
        return Refused<std::shared_ptr<SetUsernameSuccessResponse>>();
    }
    // The empty detail makes FailureText yield just the prefix, "[OnboardingService] SetUsername:
    // ", to which the reader appends whichever detail applies.
    return ReadUsernameReply(SendRequestAsync(ENDPOINT_SET_USERNAME,
                                              platform::json::WriteText(UserSetUsername{std::move(username)}),
                                              std::string(MethodName(Method::PATCH))),
                             FailureText(OPERATION, ""), std::move(onSuccess), std::move(onError));
}

// The parameters are taken by value because SetUsername has returned by the time the reply
// arrives; references to its locals would dangle after the first suspension.
engine::Task<std::shared_ptr<SetUsernameSuccessResponse>> OnboardingService::ReadUsernameReply(
    engine::Task<ServiceReply> exchange, std::string prefix, OnResult<SetUsernameSuccessResponse> onSuccess,
    OnError onError) {
    const ServiceReply reply = co_await exchange;
    // Emptiness is tested before the status, so a refused request with no body is reported as an
    // empty response. The other two readers keep the same order.
    if (!reply.Body || reply.Body->empty()) {
        HandleError(prefix + DETAIL_RESPONSE_EMPTY, onError);
        co_return nullptr;
    }
    const std::string& body = *reply.Body;
    if (reply.Succeeded) {
        auto read = platform::json::Read<SetUsernameSuccessResponse>(body);
        // A failed read is not yet an error: {"username":["Taken."]} does not fit the success
        // record, so control falls through to the validation list below. A body that reads but
        // holds no name ends here.
        if (!read.Failed()) {
            if (!read.HasValue() || read->Username.empty()) {
                HandleError(prefix + DETAIL_USERNAME_MISSING + body, onError);
                co_return nullptr;
            }
            auto record = std::make_shared<SetUsernameSuccessResponse>(std::move(read).Value());
            std::string failure;
            try {
                // Stored before the callback, so onSuccess already sees the new name. If onSuccess
                // throws, the name stays stored although the caller gets onError and null.
                StoreUsername(record->Username);
                if (onSuccess) onSuccess(record);
            } catch (...) {
                failure = prefix + DETAIL_UNEXPECTED_SUCCESS_ERROR +
                          BaseService::FaultMessage(std::current_exception());
            }
            if (!failure.empty()) {
                HandleError(failure, onError);
                co_return nullptr;
            }
            co_return record;
        }
    }
    // The server's validation list, in a reply or in the body of a refused request. onError gets
    // the message bare, for the screen to show as it is.
    std::string message = DETAIL_INVALID_DESERIALIZATION;
    const auto refusal = platform::json::Read<SetUsernameErrorResponse>(body);
    if (refusal.HasValue() && !refusal->Username.empty()) message = refusal->Username.front();
    // HandleError is not used here because it would give onError the prefixed text. With ["Too
    // short.", "Taken."] the log gets "[OnboardingService] SetUsername: Too short." and onError
    // gets "Too short."; later entries are ignored.
    engine::Debug::LogError(prefix + message);
    if (onError) onError(message);
    co_return nullptr;
}

engine::Task<std::shared_ptr<UserSetRegion>> OnboardingService::SetRegion(std::string region,
                                                                          OnResult<UserSetRegion> onSuccess,
                                                                          OnError onError) const {
    static constexpr char OPERATION[] = "SetRegion";
    if (!RequireText(OPERATION, "region", region, onError, DETAIL_REGION_REQUIRED)) {
        return Refused<std::shared_ptr<UserSetRegion>>();
    }
    return ReadRegionReply(
        SendRequestAsync(ENDPOINT_SET_REGION, platform::json::WriteText(UserSetRegion{std::move(region)}),
                         std::string(MethodName(Method::PATCH))),
        FailureText(OPERATION, ""), std::move(onSuccess), std::move(onError));
}

engine::Task<std::shared_ptr<UserSetRegion>> OnboardingService::ReadRegionReply(
    engine::Task<ServiceReply> exchange, std::string prefix, OnResult<UserSetRegion> onSuccess,
    OnError onError) {
    const ServiceReply reply = co_await exchange;
    if (!reply.Body || reply.Body->empty()) {
        HandleError(prefix + DETAIL_RESPONSE_EMPTY, onError);
        co_return nullptr;
    }
    // Unlike the username reader, this one does not look into a refused body; only the request's
    // failure is reported.
    if (!reply.Succeeded) {
        HandleError(prefix + BaseService::RequestFailed(reply), onError);
        co_return nullptr;
    }
    std::shared_ptr<UserSetRegion> record;
    std::string logged;
    try {
        auto read = platform::json::Read<UserSetRegion>(*reply.Body);
        if (read.Failed()) {
            logged = prefix + DETAIL_EXCEPTION_MESSAGE + read.Error();
        } else if (!read.HasValue()) {
            logged = prefix + DETAIL_REGION_NULL + *reply.Body;
        } else {
            record = std::make_shared<UserSetRegion>(std::move(read).Value());
            if (onSuccess) onSuccess(record);
        }
    } catch (...) {
        logged = prefix + DETAIL_EXCEPTION_MESSAGE + BaseService::FaultMessage(std::current_exception());
    }
    // This test must come before the record is returned: when onSuccess throws, the record is
    // already set, and only the text marks the failure.
    if (!logged.empty()) {
        engine::Debug::LogError(logged);
        co_return nullptr;
    }
    co_return record;
}

engine::Task<std::shared_ptr<std::vector<Alien>>> OnboardingService::GetOnboardingAliens(
    OnResult<std::vector<Alien>> onSuccess, OnError onError) const {
    // Replaces the base class's reply texts for this operation only; GetOnboardingInfo passes no
    // rules and keeps the defaults.
    ReplyRules rules;
    rules.Empty = DETAIL_ALIENS_INVALID;
    rules.Null = DETAIL_ALIENS_NULL;
    rules.Fault = DETAIL_ALIENS_FAULT;
    rules.FaultWithResponse = true;
    return ParseRequestAsync<std::vector<Alien>>(
        "GetOnboardingAliens", Call{ENDPOINT_ONBOARDING_ALIENS, {}, Method::GET, ERROR_ONBOARDING_ALIENS},
        nullptr, std::move(onSuccess), std::move(onError), rules);
}

engine::Task<std::optional<std::string>> OnboardingService::SetFirstAlien(std::string alien,
                                                                          OnSuccess onSuccess,
                                                                          OnError onError) const {
    static constexpr char OPERATION[] = "SetFirstAlien";
    if (!RequireText(OPERATION, "alien", alien, onError, DETAIL_ALIEN_REQUIRED)) {
        return Refused<std::optional<std::string>>();
    }
    return SaveFirstAlien(SendRequestAsync(ENDPOINT_SET_FIRST_ALIEN,
                                           platform::json::WriteText(UserSetFirstAlien{std::move(alien)}),
                                           std::string(MethodName(Method::POST))),
                          FailureText(OPERATION, ""), _refreshes, std::move(onSuccess), std::move(onError));
}

// Runs the refreshes only once the server has confirmed the save, so that they fetch state that
// includes the new alien. Its own copy of them lives in the coroutine frame, which keeps the
// pointers in the loop valid across each await.
engine::Task<std::optional<std::string>> OnboardingService::SaveFirstAlien(
    engine::Task<ServiceReply> exchange, std::string prefix, Refreshes refreshes, OnSuccess onSuccess,
    OnError onError) {
    const ServiceReply reply = co_await exchange;
    if (!reply.Body || reply.Body->empty()) {
        HandleError(prefix + DETAIL_FIRST_ALIEN_INVALID, onError);
        co_return std::nullopt;
    }
    // A refused save is no success: the refreshes would show a starter the player does not own.
    if (!reply.Succeeded) {
        HandleError(prefix + BaseService::RequestFailed(reply), onError);
        co_return std::nullopt;
    }
    std::string failure;
    try {
        for (const auto* refresh : {&refreshes.FetchAliens, &refreshes.GetTimerVariables,
                                    &refreshes.GetDailyTasks, &refreshes.GetBattleArenaData}) {
            // Calling an empty std::function throws, which would turn an unset refresh into a
            // reported failure. Each refresh finishes before the next starts, so if
            // GetTimerVariables faults, GetDailyTasks, GetBattleArenaData and onSuccess are all
            // skipped.
            if (*refresh) co_await (*refresh)();
        }
        if (onSuccess) onSuccess();
    } catch (...) {
        failure = prefix + DETAIL_FIRST_ALIEN_FAULT + BaseService::FaultMessage(std::current_exception());
    }
    // The server has already accepted the alien at this point, so an empty result does not prove
    // that the save failed.
    if (!failure.empty()) {
        HandleError(failure, onError);
        co_return std::nullopt;
    }
    co_return reply.Body;
}

engine::Task<std::shared_ptr<UserOnboardingInfoResponse>> OnboardingService::GetOnboardingInfo(
    OnResult<UserOnboardingInfoResponse> onSuccess, OnError onError) const {
    return ParseRequestAsync<UserOnboardingInfoResponse>(
        "GetOnboardingInfo", Call{ENDPOINT_GET_ONBOARDING_INFO, {}, Method::GET, ERROR_GET_ONBOARDING_INFO},
        nullptr, std::move(onSuccess), std::move(onError));
}

// Changes no local onboarding state itself; a caller that needs the server's view afterwards can
// ask through GetOnboardingInfo.
engine::Task<void> OnboardingService::PatchOnboardingInformation(OnSuccess onSuccess, OnError onError) const {
    return PassThroughRequestAsync(
        Call{ENDPOINT_PATCH_ONBOARD_INFO, "", Method::PATCH, ERROR_PATCH_ONBOARDING_INFO},
        std::move(onSuccess), std::move(onError));
}

}  // namespace vxc
