/*
 * Fills the screen once, on start, from the task data in local storage, and registers the
 * templates that the screen and its rows are made from. RegisterTemplate sets the references that
 * SetUpText and SetUpTasks read later; the timer, text and closing-row references are tested
 * before use. BuildRow gives the spawned rows and the fixed closing row the same layout, so both
 * can be filled through the same component.
 */
#include "collection/tasks/DailyTasksScreen.h"

#include "collection/common/CollectionUi.h"
#include "core/screens/ScreenTemplates.h"
#include "core/state/LocalDataStorage.h"
#include "core/timers/TimerManager.h"
#include "engine/Templates.h"

namespace vxc {
namespace {

// Yields null when there is no storage or its GameData is not set, so callers must test the result
// before reading it.
std::shared_ptr<DailyTaskData> CurrentTasks() {
    LocalDataStorage* storage = LocalDataStorage::Instance();
    return storage && storage->GameData ? storage->GameData->GetDailyTaskData() : nullptr;
}

DailyTask& BuildRow(engine::GameObject& root) {
    auto& row = root.AddComponent<DailyTask>();
    row.SetTexts(&ScreenTemplates::AddText(root, "TaskName"),
                 &ScreenTemplates::AddText(root, "TaskCompletion"),
                 &ScreenTemplates::AddText(root, "TaskReward"));
    auto& done = ScreenTemplates::AddImage(root, "CompletedImage");
    // Hidden from the start, so a row that has not been given a task does not look completed.
    done.gameObject().SetActive(false);
    row.SetTaskCompletedImage(&done);
    // The same components as DEFAULT_TOTAL_XP_COLOR but written out separately: changing one
    // leaves the other as it is.
    row.SetCompletedColor({0.0f, 1.0f, 0.53f, 1.0f});
    return row;
}

}  // namespace

void DailyTasksScreen::Start() {
    SetUpText();
    SetUpTasks();
}

void DailyTasksScreen::SetUpText() {
    // Instance is called only after Exist has confirmed a manager; otherwise the display is
    // initialised with a null timer.
    TimerManager* timers = TimerManager::Exist() ? TimerManager::Instance() : nullptr;
    if (_timerDisplay) {
        _timerDisplay->Init(timers ? timers->GetTimerById(TimerType::Task, DAILY_TASKS_TIMER) : nullptr,
                            true);
    }
    std::shared_ptr<DailyTaskData> tasks = CurrentTasks();
    // Both totals share this colour, and only the number is coloured: with 250 points the first
    // text reads "YOUR TOTAL: 250 XP". Without task data the number is 0.
    const std::string color = CollectionUi::Rgb(_totalXPColor);
    int xp = tasks ? tasks->XP : 0;
    int seasonal = tasks ? tasks->SeasonalXP : 0;
    if (_totalXP) {
        _totalXP->SetText(std::string(TOTAL_XP_PREFIX) + "<color=#" + color + ">" + std::to_string(xp) +
                          "</color>" + TOTAL_XP_SUFFIX);
    }
    if (_seasonalXP) {
        _seasonalXP->SetText(std::string(SEASONAL_XP_PREFIX) + "<color=#" + color + ">" +
                             std::to_string(seasonal) + "</color>" + TOTAL_XP_SUFFIX);
    }
}

// Rows are added and never cleared here, so a second call would put another set under the same
// container.
void DailyTasksScreen::SetUpTasks() {
    std::shared_ptr<DailyTaskData> tasks = CurrentTasks();
    if (!tasks || tasks->Tasks.empty()) {
        // With no task to show, the closing row would otherwise stay visible with nothing in it.
        if (_completeListTask) _completeListTask->gameObject().SetActive(false);
        return;
    }
    // Stops one short of the end because the last task belongs to the closing row. With four
    // tasks, 0 to 2 get spawned rows and 3 goes to the closing row; with one task nothing is
    // spawned.
    for (std::size_t i = 0; i + 1 < tasks->Tasks.size(); ++i) {
        engine::GameObject* object =
            engine::Templates::Instantiate(_dailyTaskTemplate, _spawnTransform.Get());
        if (auto* row = object ? object->GetComponent<DailyTask>() : nullptr) row->Init(tasks->Tasks[i]);
    }
    if (_completeListTask) _completeListTask->Init(tasks->Tasks.back());
}

void DailyTasksScreen::RegisterRowTemplate() {
    engine::Templates::Register(ROW_TEMPLATE, [](engine::GameObject& holder) -> engine::GameObject& {
        auto& root = engine::GameObject::Create(ROW_TEMPLATE, &holder, true);
        BuildRow(root);
        return root;
    });
}

// Registers the row template too, so it is known by the time a screen starts and spawns its rows.
void DailyTasksScreen::RegisterTemplate() {
    RegisterRowTemplate();
    engine::Templates::Register(TEMPLATE_NAME, [](engine::GameObject& holder) -> engine::GameObject& {
        auto& root = engine::GameObject::Create(TEMPLATE_NAME, &holder, true);
        auto& screen = root.AddComponent<DailyTasksScreen>();
        screen.GameScreenType = vxc::GameScreenType::DailyTasks;
        auto& timerText = ScreenTemplates::AddText(root, "TimerText");
        screen._timerDisplay = &timerText.gameObject().AddComponent<TimerDisplay>();
        screen._timerDisplay->SetTimerText(&timerText);
        screen._totalXP = &ScreenTemplates::AddText(root, "TotalXP");
        screen._seasonalXP = &ScreenTemplates::AddText(root, "SeasonalXP");
        screen._spawnTransform = &engine::GameObject::Create("Tasks", &root, true);
        auto& closing = engine::GameObject::Create("CompleteListTask", &root, true);
        screen._completeListTask = &BuildRow(closing);
        // The button keeps a Ref and tests it on each click, so a click after the screen is gone
        // does nothing.
        engine::Ref<DailyTasksScreen> target(screen);
        ScreenTemplates::AddButton(root, "BackButton", "BACK", [target] {
            if (target) target->CloseScreen();
        });
        return root;
    });
}

}  // namespace vxc
