#include "client/services/CommonService.h"

#include "core/LocalDataStorage.h"
#include "core/TimerManager.h"

namespace vxc {
namespace {

// Null only once the application quits: nothing is stored then.
GameData* StoredGameData() {
    LocalDataStorage* storage = LocalDataStorage::Instance();
    return storage != nullptr ? storage->GameData.get() : nullptr;
}

engine::Task<void> StoreDailyTasks(std::shared_ptr<DailyTaskData> record) {
    if (GameData* gameData = StoredGameData()) gameData->SetDailyTaskData(record);
    if (TimerManager* timers = TimerManager::Instance()) timers->CreateTaskTimers(*record);
    co_return;
}

engine::Task<void> StoreTimeData(std::shared_ptr<TimeData> record) {
    if (GameData* gameData = StoredGameData()) gameData->SetTimeData(std::move(record));
    co_return;
}

}  // namespace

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

}  // namespace vxc
