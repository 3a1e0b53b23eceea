/*
 * Sends a running match's posts and fetches its result. Each operation tests its required text
 * first and returns an already completed task when it is empty. The posts set the match id into
 * the path and hand a Call, with the caller's callbacks, to PassThroughRequestAsync.
 * GetMatchResult instead sends without callbacks and lets ReadResult judge the reply, because the
 * record must be stored, the live match reset and the refreshes awaited before the caller hears of
 * success.
 */
#include "client/services/CombatService.h"

#include <exception>
#include <stdexcept>

#include "client/records/BoonSelectionRequest.h"
#include "client/records/CombatActionRequest.h"
#include "client/records/MatchesFwdRequest.h"
#include "core/match/BattleArenaModeData.h"
#include "core/match/FirestoreManager.h"
#include "core/match/WaitlistData.h"
#include "core/state/LocalDataStorage.h"
#include "platform/json/Mapper.h"

namespace vxc {
// Match id "m1" posts to "/matches/m1/boon/". Only the match id is required; an absent boonUID
// still goes out. RequireText is given onError and reports the refusal, so the early return has
// nothing left to tell.
engine::Task<void> CombatService::PostSelectBoonRequest(std::string matchId,
                                                        std::optional<std::string> boonUID,
                                                        OnSuccess onSuccess, OnError onError) const {
    if (!RequireText("PostSelectBoonRequest", "matchId", matchId, onError, DETAIL_MATCH_ID_REQUIRED)) {
        return engine::Task<void>::FromResult();
    }
    return PassThroughRequestAsync(Call{WithId(ENDPOINT_SELECT_BOON, matchId),
                                        platform::json::WriteText(BoonSelectionRequest{std::move(boonUID)}),
                                        Method::POST, ERROR_SELECT_BOON},
                                   std::move(onSuccess), std::move(onError));
}

// The action travels in the body, so one path serves whatever combatActionType holds: match id
// "m1" posts to "/matches/m1/attack/".
engine::Task<void> CombatService::PostCombatActionRequest(std::string matchId,
                                                          GlobalConstants::CombatActionType combatActionType,
                                                          OnSuccess onSuccess, OnError onError) const {
    if (!RequireText("PostCombatActionRequest", "matchId", matchId, onError, DETAIL_MATCH_ID_REQUIRED)) {
        return engine::Task<void>::FromResult();
    }
    return PassThroughRequestAsync(Call{WithId(ENDPOINT_SELECT_ACTION, matchId),
                                        platform::json::WriteText(CombatActionRequest{combatActionType}),
                                        Method::POST, ERROR_ACTION_REQUEST},
                                   std::move(onSuccess), std::move(onError));
}

engine::Task<void> CombatService::PostMatchesFwdRequest(std::string matchId, std::string state,
                                                        OnSuccess onSuccess, OnError onError) const {
    static constexpr char OPERATION[] = "PostMatchesFwdRequest";
    // The || stops at the first empty argument, so a call with both empty gets one report, for
    // matchId, and not two.
    if (!RequireText(OPERATION, "matchId", matchId, onError, DETAIL_MATCH_ID_REQUIRED) ||
        !RequireText(OPERATION, "state", state, onError, DETAIL_STATE_REQUIRED)) {
        return engine::Task<void>::FromResult();
    }
    return PassThroughRequestAsync(
        Call{WithId(ENDPOINT_POST_FWD, matchId),
             platform::json::WriteText(MatchesFwdRequest{std::move(state)}), Method::POST, ERROR_FWD_REQUEST},
        std::move(onSuccess), std::move(onError));
}

engine::Task<void> CombatService::Surrender(std::string matchId, OnSuccess onSuccess, OnError onError) const {
    if (!RequireText("Surrender", "matchId", matchId, onError, DETAIL_MATCH_ID_REQUIRED)) {
        return engine::Task<void>::FromResult();
    }
    // Must stay below the id check, so that a call with an empty id leaves both records in place.
    // Nothing here puts them back if the request then fails.
    WaitlistData::DeleteWaitlistData();
    BattleArenaModeData::DeleteBattleArenaModeData();
    return PassThroughRequestAsync(
        Call{WithId(ENDPOINT_SURRENDER, matchId), {}, Method::POST, ERROR_SURRENDER}, std::move(onSuccess),
        std::move(onError));
}

engine::Task<std::shared_ptr<MatchResultData>> CombatService::GetMatchResult(
    std::string matchId, OnResult<MatchResultData> onSuccess, OnError onError) const {
    static constexpr char OPERATION[] = "GetMatchResult";
    if (!RequireText(OPERATION, "matchId", matchId, onError, DETAIL_MATCH_ID_REQUIRED)) {
        return engine::Task<std::shared_ptr<MatchResultData>>::FromResult(nullptr);
    }
    // The exchange gets null callbacks so that ReadResult alone calls the caller's. matchId is
    // copied, not moved, because WithId reads it within the same call, where the order of
    // evaluating arguments is not fixed.
    return ReadResult(
        SendRequestAsync(WithId(ENDPOINT_MATCH_RESULT, matchId), "", std::string(MethodName(Method::GET)),
                         nullptr, nullptr, ERROR_MATCH_RESULT),
        FailureText(OPERATION, ""), matchId, _refreshes, std::move(onSuccess), std::move(onError));
}

// Static, with its arguments taken by value: the coroutine's frame owns them across each co_await,
// so neither the service nor the caller's variables must outlive the request. A reference
// parameter could dangle after the first suspension.
engine::Task<std::shared_ptr<MatchResultData>> CombatService::ReadResult(
    engine::Task<ServiceReply> exchange, std::string prefix, std::string matchId, Refreshes refreshes,
    OnResult<MatchResultData> onSuccess, OnError onError) {
    ServiceReply reply = co_await exchange;
    // Tested before Succeeded, so a status 500 without a body is reported as an empty response and
    // not with its status.
    if (!reply.Body || reply.Body->empty()) {
        HandleError(prefix + DETAIL_RESPONSE_EMPTY, onError);
        co_return nullptr;
    }
    // An error body is never taken for a result of defaults.
    if (!reply.Succeeded) {
        HandleError(prefix + RequestFailed(reply), onError);
        co_return nullptr;
    }
    std::shared_ptr<MatchResultData> record;
    std::string failure;
    try {
        auto read = platform::json::Read<MatchResultData>(*reply.Body);
        if (read.Failed()) throw std::runtime_error(read.Error());
        // A read that neither failed nor has a value leaves record null; that case skips all the
        // storing and is reported by the last check below.
        if (read.HasValue()) {
            record = std::make_shared<MatchResultData>(std::move(read).Value());
            LocalDataStorage* storage = LocalDataStorage::Instance();
            // Thrown, not returned, so that the catch below reports it like a parse fault. It
            // comes before the first store, so this case changes nothing.
            if (storage == nullptr || !storage->PlayerData) throw std::runtime_error("No client state");
            storage->PlayerData->SetMatchResultData(record, matchId);
            storage->ResetWaitlistAndMatchData();
            if (FirebaseSolution* cloud = FirestoreManager::Instance()) {
                const auto& account = storage->PlayerData->GetPlayerOnboardData();
                cloud->UnsubscribeWaitlist(account ? account->UID().value_or("") : "");
            }
            // The pointers refer to the refreshes held in this coroutine's frame, so they stay
            // valid while it is suspended. Each refresh ends before the next starts; one that
            // throws skips the later ones and onSuccess.
            for (const auto* refresh : {&refreshes.FetchAliens, &refreshes.FetchEggs,
                                        &refreshes.GetDailyTasks, &refreshes.GetBattleArenaData}) {
                if (*refresh) co_await (*refresh)();
            }
            if (onSuccess) onSuccess(record);
        }
    } catch (...) {
        // RESULT_EXCEPTION already names the service and operation, so prefix is not added. It
        // also keeps failure non-empty when the fault's own message is empty, which the next test
        // relies on.
        failure = RESULT_EXCEPTION + BaseService::FaultMessage(std::current_exception());
    }
    // Tested before record, since a fault after the read leaves record set and the task must still
    // complete null.
    if (!failure.empty()) {
        HandleError(failure, onError);
        co_return nullptr;
    }
    if (!record) {
        HandleError(prefix + DETAIL_NULL_RECORD, onError);
        co_return nullptr;
    }
    co_return record;
}

}  // namespace vxc
