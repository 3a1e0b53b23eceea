#pragma once
// A daily or match task with its progress and reward. Plain data, constructed empty; a missing
// key keeps the member's value.

#include <string>
#include <tuple>

#include "platform/json/Field.h"

namespace vxc {

struct TaskData {
    std::string Title;
    std::string TaskType;
    bool Completed = false;
    int CurrentValue = 0;
    int TargetValue = 0;
    int Reward = 0;

    static constexpr auto Fields() {
        using namespace platform::json;
        return std::tuple{Field("title", &TaskData::Title),
                          Field("task_type", &TaskData::TaskType),
                          Field("completed", &TaskData::Completed),
                          Field("current_value", &TaskData::CurrentValue),
                          Field("target_value", &TaskData::TargetValue),
                          Field("reward", &TaskData::Reward)};
    }
};

}  // namespace vxc
