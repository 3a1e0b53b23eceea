#pragma once
// The server calls that the timers, the server clock and the heartbeat make. Core cannot reach
// the server-call facade (it sits above core), so the facade installs these when it is set up
// (APIManager::InstallServerCallHooks); each forwards to the facade operation of the same name,
// with the same callbacks and task. Until they are installed a caller treats the call as not
// made: it sends nothing and calls no callback.
// Main thread only.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/gamedata/BattleArenaData.h"
#include "core/gamedata/DailyTaskData.h"
#include "core/gamedata/TimeData.h"
#include "core/records/AlienData.h"
#include "engine/Task.h"

namespace vxc {

struct TimerServerCalls {
    template <class T>
    using OnResult = std::function<void(const std::shared_ptr<T>&)>;
    using OnError = std::function<void(const std::string& errorMessage)>;

    // GET "/maintenance/variables/": stores GameData.TimeData, then onSuccess; the task yields the
    // record, or null after a failure (reported through onError).
    static inline std::function<engine::Task<std::shared_ptr<TimeData>>(OnResult<TimeData>, OnError)>
        GetTimerVariables;
    // GET "/matches/aliens/": stores the aliens and rebuilds the heal timers, then onSuccess.
    static inline std::function<engine::Task<void>(OnResult<AlienData>, OnError)> FetchAliens;
    // GET "/matches/battle-arenas/": stores the arenas and rebuilds their season timers.
    static inline std::function<engine::Task<void>(OnResult<std::vector<BattleArenaData>>, OnError)>
        GetBattleArenaData;
    // GET "/daily-tasks/": stores the daily tasks and rebuilds their timer; yields the record.
    static inline std::function<engine::Task<std::shared_ptr<DailyTaskData>>(OnResult<DailyTaskData>,
                                                                             OnError)>
        GetDailyTasks;

    // Forgets every installed call.
    static void Clear() {
        GetTimerVariables = nullptr;
        FetchAliens = nullptr;
        GetBattleArenaData = nullptr;
        GetDailyTasks = nullptr;
    }
};

}  // namespace vxc
