#pragma once
// SurrenderPopupTasks: the sideways carousel of the daily tasks a match advanced, on the result
// popup: one row per task (the match-related tasks, then the others, then the final task),
// TASK_CONTENT_SIZE pixels apart on a strip, and next/previous buttons that slide the strip one
// row in SLIDE_SECONDS. Presses during a slide, or past either end, do nothing.

#include <string>
#include <vector>

#include "core/gamedata/TaskData.h"
#include "core/records/MatchResultData.h"
#include "engine/Component.h"
#include "engine/RectTransform.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/ui/Button.h"

namespace vxc {

class SurrenderPopupTasks : public engine::Component {
public:
    static constexpr float TASK_CONTENT_SIZE = 600.0f;
    static constexpr float SLIDE_SECONDS = 0.5f;

    // Designer set-up: the row template (a DailyTask row), the strip and the two buttons.
    void SetUp(std::string taskTemplate, engine::RectTransform* spawnTransform, engine::Button* nextButton,
               engine::Button* previousButton);

    void Init(const MatchResultData& matchResultData);
    void SetUpTasks(const std::vector<TaskData>& tasks);
    void ChangeTask(int direction);
    int CurrentIndex() const { return _currentIndex; }
    std::size_t TaskCount() const { return _taskInstances.size(); }

protected:
    void OnDisable() override;

private:
    engine::Routine SmoothTransition(int targetIndex);

    std::string _taskTemplate;
    // The strip's object; its RectTransform is what slides.
    engine::Ref<engine::GameObject> _spawnTransform;
    engine::RectTransform* Strip() const;
    engine::Ref<engine::Button> _nextButton;
    engine::Ref<engine::Button> _previousButton;
    std::vector<engine::Ref<engine::GameObject>> _taskInstances;
    int _currentIndex = 0;
    bool _isTransitioning = false;
    engine::SubscriptionId _nextSubscription = 0;
    engine::SubscriptionId _previousSubscription = 0;
};

}  // namespace vxc
