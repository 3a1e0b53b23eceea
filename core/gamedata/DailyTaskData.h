#pragma once
// The player's daily tasks and the XP they have earned. Plain data, constructed empty; a missing
// key keeps the member's value.

#include <tuple>
#include <vector>

#include "core/gamedata/TaskData.h"
#include "platform/json/Field.h"

namespace vxc {

struct DailyTaskData {
    // Seconds from now until the daily tasks are reset.
    int Time = 0;
    int XP = 0;
    int SeasonalXP = 0;
    std::vector<TaskData> Tasks;

    static constexpr auto Fields() {
        using namespace platform::json;
        return std::tuple{Field("time", &DailyTaskData::Time), Field("xp", &DailyTaskData::XP),
                          Field("xp_season", &DailyTaskData::SeasonalXP),
                          Field("items", &DailyTaskData::Tasks)};
    }
};

}  // namespace vxc
