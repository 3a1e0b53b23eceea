#pragma once
// CommonService: the game server's requests for profile, daily tasks, timer variables, maintenance and
// leaderboards. Built once by APIManager; keeps no state.
//
// Parsing operations (see BaseService): each GETs its path with three attempts, stores the record,
// then calls onSuccess; a failure reports "[CommonService] <Operation>: <detail>" to the log and
// onError, stores nothing and yields null.
// - GetDailyTasks: stores GameData.DailyTaskData (OnDailyTaskDataChanged), then rebuilds the
//   daily-task timer (TimerManager.CreateTaskTimers) from the record.
// - GetTimerVariables: stores GameData.TimeData (OnTimeDataChanged).

#include <memory>
#include <string>
#include <utility>

#include "client/services/BaseService.h"
#include "core/DailyTaskData.h"
#include "core/TimeData.h"
#include "engine/Task.h"

namespace vxc {

class CommonService : public BaseService {
public:
    static constexpr char SERVICE_NAME[] = "CommonService";

    static constexpr char ENDPOINT_DAILY_TASKS[] = "/daily-tasks/";
    static constexpr char ENDPOINT_TIMER_VARIABLES[] = "/maintenance/variables/";
    static constexpr char ERROR_GET_DAILY_TASKS[] =
        "Unable to retrieve daily tasks. Please refresh the game or try again later.";
    static constexpr char ERROR_GET_TIMER_VARIABLES[] =
        "Unable to retrieve timer details. Please refresh the game to proceed with match.";

    CommonService(std::string baseUrl, bool enableAPIMocking, HttpTransport transport)
        : BaseService(SERVICE_NAME, std::move(baseUrl), enableAPIMocking, std::move(transport)) {}

    engine::Task<std::shared_ptr<DailyTaskData>> GetDailyTasks(OnResult<DailyTaskData> onSuccess = nullptr,
                                                               OnError onError = nullptr) const;
    engine::Task<std::shared_ptr<TimeData>> GetTimerVariables(OnResult<TimeData> onSuccess = nullptr,
                                                              OnError onError = nullptr) const;
};

}  // namespace vxc
