/*
 * Init turns one task into a finished row: it picks the text colour, writes the three texts with
 * that colour in their markup, then sets which widgets show. The steps share _colorHex, so the
 * colour has to be chosen before the texts are written.
 */
#include "core/widgets/DailyTask.h"

#include <fmt/format.h>

#include "core/common/Helpers.h"
#include "core/screens/ScreenTemplates.h"

namespace vxc {

void DailyTask::SetTexts(engine::Text* taskName, engine::Text* taskCompletion, engine::Text* taskReward) {
    _taskName = taskName;
    _taskCompletion = taskCompletion;
    _taskReward = taskReward;
}

void DailyTask::Init(const TaskData& taskData) {
    SetUpColor(taskData.Completed);
    SetUpText(taskData);
    SetUpImage(taskData.Completed);
}

void DailyTask::SetUpColor(bool completed) {
    // Keeps the first six digits, because the text markup puts RRGGBB straight after "#".
    _colorHex = completed ? Helpers::ToHexString(_completedColor).substr(0, 6) : WHITE_HEX;
}

void DailyTask::SetUpText(const TaskData& taskData) {
    if (_taskName) {
        _taskName->SetText("<color=#" + _colorHex + ">" + ScreenTemplates::ToUpper(taskData.Title) +
                           "</color>");
    }
    if (_taskCompletion) {
        _taskCompletion->SetText(
            fmt::format(COMPLETION_FORMAT, _colorHex, taskData.CurrentValue, taskData.TargetValue));
    }
    if (_taskReward) {
        // A reward of 50 on an open task becomes "<color=#FFFFFF>50 XP</color>".
        _taskReward->SetText("<color=#" + _colorHex + ">" + std::to_string(taskData.Reward) +
                             TASK_REWARD_SUFFIX + "</color>");
        _taskReward->gameObject().SetActive(!taskData.Completed);
    }
}

void DailyTask::SetUpImage(bool completed) {
    // Without the override the progress object's active state is left as it was, not switched on.
    if (_overrideCompletion && _taskCompletion) _taskCompletion->gameObject().SetActive(!completed);
    if (_taskCompletedImage) _taskCompletedImage->gameObject().SetActive(completed);
}

}  // namespace vxc
