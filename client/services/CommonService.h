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
// - GetProfile: GET "/user/profile/"; stores PlayerData.PlayerProfileData (OnPlayerProfileDataChanged).
// - GetMaintenanceInfo: GET "/maintenance/" with a single attempt; stores GameData.MaintenanceData
//   (OnMaintenanceDataChanged).
// - GetLeaderboard(page, pageSize, next): page 0 GETs "/matches/leaderboard/" on the base URL; any
//   other page GETs the path and query of `next` on the base URL; the link must name the base URL's
//   host (its scheme and port may differ; else DETAIL_FOREIGN_NEXT, nothing sent; an empty link
//   sends nothing and reports "Response is empty"). Replaces GameData.LeaderboardData
//   (OnLeaderboardDataChanged); pages are not merged. pageSize reaches the server in no form.
// A failed exchange (status 400 or above) reports "Request failed with HTTP status <n>" and leaves
// the stored record as it was.

#include <memory>
#include <string>
#include <utility>

#include "client/services/BaseService.h"
#include "core/gamedata/DailyTaskData.h"
#include "core/gamedata/LeaderboardData.h"
#include "core/gamedata/MaintenanceData.h"
#include "core/gamedata/TimeData.h"
#include "core/records/PlayerProfileData.h"
#include "engine/Task.h"

namespace vxc {

class CommonService : public BaseService {
public:
    static constexpr char SERVICE_NAME[] = "CommonService";

    static constexpr char ENDPOINT_PROFILE[] = "/user/profile/";
    static constexpr char ENDPOINT_DAILY_TASKS[] = "/daily-tasks/";
    static constexpr char ENDPOINT_TIMER_VARIABLES[] = "/maintenance/variables/";
    static constexpr char ENDPOINT_MAINTENANCE[] = "/maintenance/";
    static constexpr char ENDPOINT_LEADERBOARD[] = "/matches/leaderboard/";
    static constexpr char ERROR_GET_PROFILE[] =
        "Unable to load your profile. Please refresh the game or try again later.";
    static constexpr char ERROR_GET_DAILY_TASKS[] =
        "Unable to retrieve daily tasks. Please refresh the game or try again later.";
    static constexpr char ERROR_GET_TIMER_VARIABLES[] =
        "Unable to retrieve timer details. Please refresh the game to proceed with match.";
    static constexpr char ERROR_GET_MAINTENANCE[] =
        "Unable to load maintenance details. Please refresh the game to get correct info.";
    static constexpr char ERROR_GET_LEAERBOARD[] =
        "Failed to load leaderboard. Please refresh the game or try again later.";

    // A paging link elsewhere than the game server is never fetched.
    static constexpr char DETAIL_FOREIGN_NEXT[] = "Next page link is not on the game server";

    CommonService(std::string baseUrl, bool enableAPIMocking, HttpTransport transport)
        : BaseService(SERVICE_NAME, std::move(baseUrl), enableAPIMocking, std::move(transport)) {}

    engine::Task<std::shared_ptr<PlayerProfileData>> GetProfile(
        OnResult<PlayerProfileData> onSuccess = nullptr, OnError onError = nullptr) const;
    engine::Task<std::shared_ptr<DailyTaskData>> GetDailyTasks(OnResult<DailyTaskData> onSuccess = nullptr,
                                                               OnError onError = nullptr) const;
    engine::Task<std::shared_ptr<TimeData>> GetTimerVariables(OnResult<TimeData> onSuccess = nullptr,
                                                              OnError onError = nullptr) const;
    engine::Task<std::shared_ptr<MaintenanceData>> GetMaintenanceInfo(
        OnResult<MaintenanceData> onSuccess = nullptr, OnError onError = nullptr) const;
    engine::Task<std::shared_ptr<LeaderboardData>> GetLeaderboard(
        int page, int pageSize, std::string next, OnResult<LeaderboardData> onSuccess = nullptr,
        OnError onError = nullptr) const;
};

}  // namespace vxc
