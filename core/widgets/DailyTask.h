#pragma once
// DailyTask: one row of a task list: the title in upper case, the progress "current/target" and
// the reward "n XP", all in the completed colour once the task is done (white before). A done
// task hides its reward, shows the completed image when there is one and, when the row is set to
// override completion, hides its progress. Any of the widgets may be missing.
#include <string>

#include "core/gamedata/TaskData.h"
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/ui/Color.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace vxc {

class DailyTask : public engine::Component {
public:
    static constexpr char TASK_REWARD_SUFFIX[] = " XP";
    static constexpr char WHITE_HEX[] = "FFFFFF";
    // {0} the colour as RRGGBB, {1} current value, {2} target value.
    static constexpr char COMPLETION_FORMAT[] = "<color=#{0}>{1}/{2}</color>";

    void Init(const TaskData& taskData);
    void SetUpColor(bool completed);
    void SetUpText(const TaskData& taskData);
    void SetUpImage(bool completed);
    // The colour the texts are written in, as six upper-case hex digits.
    const std::string& ColorHex() const { return _colorHex; }

    // Designer set-up.
    void SetTexts(engine::Text* taskName, engine::Text* taskCompletion, engine::Text* taskReward);
    void SetTaskCompletedImage(engine::Image* image) { _taskCompletedImage = image; }
    void SetCompletedColor(engine::Color color) { _completedColor = color; }
    void SetOverrideCompletion(bool value) { _overrideCompletion = value; }

private:
    engine::Ref<engine::Text> _taskName;
    engine::Ref<engine::Text> _taskCompletion;
    engine::Ref<engine::Text> _taskReward;
    engine::Ref<engine::Image> _taskCompletedImage;
    engine::Color _completedColor = engine::Color::White();
    bool _overrideCompletion = false;
    std::string _colorHex = WHITE_HEX;
};

}  // namespace vxc
