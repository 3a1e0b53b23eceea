#pragma once
// DailyTasksScreen: the player's experience totals, the countdown to the daily reset (the shared
// "DailyTasks" timer; empty without one) and one row per daily task, the last task in the fixed
// closing row. Built once from the stored tasks when the screen starts.
//
// Template "DailyTasksScreen": root "DailyTasksScreen" with "TimerText", "TotalXP",
// "SeasonalXP", "Tasks" (the rows, "DailyTask"), "CompleteListTask" and "BackButton". A row
// ("DailyTask") has "TaskName", "TaskCompletion", "TaskReward" and "CompletedImage".

#include <string>

#include "core/screens/BaseScreen.h"
#include "core/timers/TimerDisplay.h"
#include "core/widgets/DailyTask.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/ui/Color.h"
#include "engine/ui/Text.h"

namespace vxc {

class DailyTasksScreen : public BaseScreen {
public:
    static constexpr char TEMPLATE_NAME[] = "DailyTasksScreen";
    static constexpr char ROW_TEMPLATE[] = "DailyTask";
    static constexpr char TOTAL_XP_PREFIX[] = "YOUR TOTAL: ";
    static constexpr char SEASONAL_XP_PREFIX[] = "YOUR SEASONAL: ";
    static constexpr char TOTAL_XP_SUFFIX[] = " XP";
    static constexpr char DAILY_TASKS_TIMER[] = "DailyTasks";
    static constexpr engine::Color DEFAULT_TOTAL_XP_COLOR{0.0f, 1.0f, 0.53f, 1.0f};

    void SetUpText();
    void SetUpTasks();

    static void RegisterTemplate();
    // The row template shared with other task lists.
    static void RegisterRowTemplate();

protected:
    void Start() override;

private:
    std::string _dailyTaskTemplate = ROW_TEMPLATE;
    engine::Ref<engine::GameObject> _spawnTransform;
    engine::Ref<TimerDisplay> _timerDisplay;
    engine::Ref<engine::Text> _totalXP;
    engine::Ref<engine::Text> _seasonalXP;
    engine::Color _totalXPColor = DEFAULT_TOTAL_XP_COLOR;
    engine::Ref<DailyTask> _completeListTask;
};

}  // namespace vxc
