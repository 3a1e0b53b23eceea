/*
 * Fetches the battle arenas, their leaderboard and pending rewards, and acknowledges a reward. The
 * three fetches share one path: the base class sends the request and parses the reply, a free
 * function here puts the record into the client state or on screen, and then the caller's
 * onSuccess runs. The acknowledgement reads no record, so it calls the request core itself and
 * does its own reporting.
 */
#include "client/services/BattleArenaService.h"

#include <exception>
#include <optional>

#include "client/records/LeaderboardDataRequest.h"
#include "client/services/ServerAddress.h"
#include "core/screens/ScreenManager.h"
#include "core/state/LocalDataStorage.h"
#include "core/timers/TimerManager.h"
#include "platform/json/Mapper.h"

namespace vxc {
namespace {

using Arenas = std::vector<BattleArenaData>;
using Rewards = std::vector<BattleArenaRewards>;

// Without client state this returns quietly, and onSuccess still gets the record. The arenas must
// be set before the timers are created, because the timers are built from the stored object.
engine::Task<void> StoreArenas(std::shared_ptr<Arenas> record) {
    LocalDataStorage* storage = LocalDataStorage::Instance();
    if (storage == nullptr || !storage->GameData) co_return;
    const std::shared_ptr<BattleArenasData> arenas = storage->GameData->GetBattleArenasData();
    if (!arenas) co_return;
    arenas->SetBattleArenas(*record);
    if (TimerManager* timers = TimerManager::Instance()) timers->CreateBattleArenaTimers(*arenas);
}

engine::Task<void> StoreLeaderboard(std::shared_ptr<LeaderboardData> record) {
    LocalDataStorage* storage = LocalDataStorage::Instance();
    if (storage != nullptr && storage->GameData) storage->GameData->SetBattleArenaLeaderboardData(record);
    // With nothing to await, this statement is what makes the function a coroutine.
    co_return;
}

// Runs before onSuccess, in reply order; an empty list shows no popup.
engine::Task<void> QueueRewardPopups(std::shared_ptr<Rewards> record) {
    if (ScreenManager* screens = ScreenManager::Instance()) {
        for (const BattleArenaRewards& reward : *record) screens->ShowBattleArenaRewardPopup(reward);
    }
    co_return;
}

// Drops the record once the fetch ends. A null result needs no check, since ParseReply has already
// reported that failure through onError.
template <class T>
engine::Task<void> Discard(engine::Task<std::shared_ptr<T>> fetch) {
    co_await fetch;
}

// For a refusal in GetBattleArenaLeaderboard, which is not a coroutine and so must return a task
// object.
engine::Task<void> Nothing() { co_return; }

}  // namespace

engine::Task<void> BattleArenaService::GetBattleArenaData(OnResult<Arenas> onSuccess, OnError onError) const {
    return Discard(ParseRequestAsync<Arenas>("GetBattleArenaData",
                                             Call{ENDPOINT_BATTLE_ARENA, {}, Method::GET, ERROR_GET_BA_DATA},
                                             StoreArenas, std::move(onSuccess), std::move(onError)));
}

engine::Task<void> BattleArenaService::GetBattleArenaLeaderboard(int page, int pageSize, std::string next,
                                                                 OnResult<LeaderboardData> onSuccess,
                                                                 OnError onError) const {
    static constexpr char OPERATION[] = "GetBattleArenaLeaderboard";
    // The request text; a GET carries no body, so the server learns the page from the link alone.
    Call call{ENDPOINT_BATTLE_ARENA_LEADERBOARD,
              platform::json::WriteText(LeaderboardDataRequest{page, pageSize}), Method::GET,
              ERROR_GET_BA_LEAERBOARD};
    // Page 0 uses the fixed endpoint and ignores next. For page 2, say, next supplies the whole
    // address, hence UseBaseUrl false; if next is empty, the core refuses the empty endpoint and
    // onError gets the Empty detail.
    if (page != 0) {
        // A link from the reply is trusted only on the game server's host, and only for its path
        // and query: those go onto the base URL, whatever scheme or port the link names.
        if (!next.empty()) {
            std::optional<std::string> onServer = ServerAddress::Rebase(BaseUrl(), next);
            if (!onServer) {
                HandleError(FailureText(OPERATION, DETAIL_FOREIGN_NEXT), onError);
                return Nothing();
            }
            next = std::move(*onServer);
        }
        call.Endpoint = std::move(next);
        call.UseBaseUrl = false;
    }
    return Discard(ParseRequestAsync<LeaderboardData>(OPERATION, std::move(call), StoreLeaderboard,
                                                      std::move(onSuccess), std::move(onError)));
}

engine::Task<void> BattleArenaService::GetBattleArenaReward(OnResult<Rewards> onSuccess,
                                                            OnError onError) const {
    return Discard(ParseRequestAsync<Rewards>(
        "GetBattleArenaReward", Call{ENDPOINT_BATTLE_ARENA_REWARD, {}, Method::GET, ERROR_GET_BA_REWARD},
        QueueRewardPopups, std::move(onSuccess), std::move(onError)));
}

engine::Task<void> BattleArenaService::AckBattleArenaReward(std::string uid, OnSuccess onSuccess,
                                                            OnError onError) const {
    static constexpr char OPERATION[] = "AckBattleArenaReward";
    if (!RequireText(OPERATION, "uid", uid, onError, DETAIL_UID_REQUIRED)) co_return;
    // Copies: the service may go while the request runs.
    const EggsRefresh refreshEggs = _refreshEggs;
    // Built before the first suspension because FailureText reads the service's name; everything
    // used after the await is a local or static.
    const std::string faultPrefix = FailureText(OPERATION, DETAIL_DESERIALIZATION_FAILED);
    const std::string failedPrefix = FailureText(OPERATION, "");
    std::string failure;
    try {
        // The core gets no callbacks, so onError hears of a failure only once, from the end of
        // this method.
        const ServiceReply reply = co_await SendRequestAsync(WithId(ENDPOINT_ACK_BATTLE_ARENA_REWARD, uid),
                                                             "", std::string(MethodName(Method::PATCH)),
                                                             nullptr, nullptr, ERROR_ACK_BA_REWARD);
        // The refresh runs either way, so the eggs show the server's state.
        if (refreshEggs) co_await refreshEggs();
        // Checked only after the refresh, so a fault there replaces the status text and skips
        // onSuccess. A plain 404 ends as "AckBattleArenaReward: Request failed with HTTP status
        // 404".
        if (!reply.Succeeded) {
            failure = failedPrefix + RequestFailed(reply);
        } else if (onSuccess) {
            onSuccess();
        }
    } catch (...) {
        failure = faultPrefix + BaseService::FaultMessage(std::current_exception());
    }
    // Outside the try, so a fault thrown by onError reaches the awaiting caller instead of being
    // caught and reported again.
    if (!failure.empty()) HandleError(failure, onError);
}

}  // namespace vxc
