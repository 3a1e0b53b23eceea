/*
 * Fetches profile, daily tasks, timer variables, maintenance details and leaderboard pages, and
 * puts each record into the shared client state. Every operation describes its request as a Call
 * and gives ParseRequestAsync a matching Store function, which runs between parsing and the
 * caller's onSuccess. The Store functions look the state up afresh through LocalDataStorage and do
 * without it when it is gone. Only GetLeaderboard decides anything before sending: which address
 * to use, and whether a paging link may be followed.
 */
#include "client/services/CommonService.h"

#include <optional>

#include "client/records/LeaderboardDataRequest.h"
#include "client/services/ServerAddress.h"
#include "core/state/LocalDataStorage.h"
#include "core/timers/TimerManager.h"

namespace vxc {
namespace {

// Null only once the application quits: nothing is stored then.
GameData* StoredGameData() {
    LocalDataStorage* storage = LocalDataStorage::Instance();
    // An empty holder also gives null here, so callers need a single test for both cases. The
    // pointer is borrowed from the storage: use it at once and do not keep it across a co_await.
    return storage != nullptr ? storage->GameData.get() : nullptr;
}

// Follows the same rule as StoredGameData: a borrowed pointer, null when the storage or its
// PlayerData is missing.
PlayerData* StoredPlayerData() {
    LocalDataStorage* storage = LocalDataStorage::Instance();
    return storage != nullptr ? storage->PlayerData.get() : nullptr;
}

// Shaped as ParseRequestAsync's storing step: record in, task out. Nothing is awaited; co_return
// is what makes the body a coroutine. Without PlayerData the record is dropped and the task still
// completes normally.
engine::Task<void> StoreProfile(std::shared_ptr<PlayerProfileData> record) {
    if (PlayerData* playerData = StoredPlayerData()) playerData->SetPlayerProfileData(std::move(record));
    co_return;
}

engine::Task<void> StoreMaintenance(std::shared_ptr<MaintenanceData> record) {
    if (GameData* gameData = StoredGameData()) gameData->SetMaintenanceData(std::move(record));
    co_return;
}

engine::Task<void> StoreLeaderboard(std::shared_ptr<LeaderboardData> record) {
    if (GameData* gameData = StoredGameData()) gameData->SetLeaderboardData(std::move(record));
    co_return;
}

// Gives GetLeaderboard, which is not itself a coroutine, a task that yields null when it refuses
// to send.
template <class T>
engine::Task<std::shared_ptr<T>> Refused() {
    co_return nullptr;
}

engine::Task<void> StoreDailyTasks(std::shared_ptr<DailyTaskData> record) {
    // The record is passed without std::move because the timers read it on the next line. Moving
    // it here would leave a null pointer to dereference there.
    if (GameData* gameData = StoredGameData()) gameData->SetDailyTaskData(record);
    // Independent of the store above: the timers are rebuilt from the record itself, so they do
    // not need GameData to be present. The record must not be null.
    if (TimerManager* timers = TimerManager::Instance()) timers->CreateTaskTimers(*record);
    co_return;
}

engine::Task<void> StoreTimeData(std::shared_ptr<TimeData> record) {
    if (GameData* gameData = StoredGameData()) gameData->SetTimeData(std::move(record));
    co_return;
}

}  // namespace

engine::Task<std::shared_ptr<PlayerProfileData>> CommonService::GetProfile(
    OnResult<PlayerProfileData> onSuccess, OnError onError) const {
    return ParseRequestAsync<PlayerProfileData>("GetProfile",
                                                Call{ENDPOINT_PROFILE, {}, Method::GET, ERROR_GET_PROFILE},
                                                StoreProfile, std::move(onSuccess), std::move(onError));
}

engine::Task<std::shared_ptr<DailyTaskData>> CommonService::GetDailyTasks(OnResult<DailyTaskData> onSuccess,
                                                                          OnError onError) const {
    return ParseRequestAsync<DailyTaskData>(
        "GetDailyTasks", Call{ENDPOINT_DAILY_TASKS, {}, Method::GET, ERROR_GET_DAILY_TASKS}, StoreDailyTasks,
        std::move(onSuccess), std::move(onError));
}

engine::Task<std::shared_ptr<TimeData>> CommonService::GetTimerVariables(OnResult<TimeData> onSuccess,
                                                                         OnError onError) const {
    return ParseRequestAsync<TimeData>(
        "GetTimerVariables", Call{ENDPOINT_TIMER_VARIABLES, {}, Method::GET, ERROR_GET_TIMER_VARIABLES},
        StoreTimeData, std::move(onSuccess), std::move(onError));
}

engine::Task<std::shared_ptr<MaintenanceData>> CommonService::GetMaintenanceInfo(
    OnResult<MaintenanceData> onSuccess, OnError onError) const {
    // One attempt: the maintenance gates want the answer now, not after retries.
    return ParseRequestAsync<MaintenanceData>(
        "GetMaintenanceInfo", Call{ENDPOINT_MAINTENANCE, {}, Method::GET, ERROR_GET_MAINTENANCE, true, false},
        StoreMaintenance, std::move(onSuccess), std::move(onError));
}

engine::Task<std::shared_ptr<LeaderboardData>> CommonService::GetLeaderboard(
    int page, int pageSize, std::string next, OnResult<LeaderboardData> onSuccess, OnError onError) const {
    static constexpr char OPERATION[] = "GetLeaderboard";
    // The request text; a GET carries no body, so the server learns the page from the link alone.
    Call call{ENDPOINT_LEADERBOARD, platform::json::WriteText(LeaderboardDataRequest{page, pageSize}),
              Method::GET, ERROR_GET_LEAERBOARD};
    // Any page but 0 takes this branch, negative ones too, and depends on next alone; the page
    // number does not choose the address. On page 0 next is ignored.
    if (page != 0) {
        // A link from the reply is trusted only on the game server's host, and only for its path
        // and query: those go onto the base URL, whatever scheme or port the link names.
        if (!next.empty()) {
            // Rebase gives no value for a link on another host. For a link on the server's host
            // ending in "/matches/leaderboard/?page=2", that path and query come back joined to
            // BaseUrl().
            std::optional<std::string> onServer = ServerAddress::Rebase(BaseUrl(), next);
            if (!onServer) {
                HandleError(FailureText(OPERATION, DETAIL_FOREIGN_NEXT), onError);
                return Refused<LeaderboardData>();
            }
            next = std::move(*onServer);
        }
        call.Endpoint = std::move(next);
        // Rebase has already put the base URL in front, so adding it again would break the
        // address.
        call.UseBaseUrl = false;
    }
    return ParseRequestAsync<LeaderboardData>(OPERATION, std::move(call), StoreLeaderboard,
                                              std::move(onSuccess), std::move(onError));
}

}  // namespace vxc
