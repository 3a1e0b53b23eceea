/*
 * Shows a match's tasks as a horizontal strip of rows and slides it one row per button click.
 * SetUp must come first, since Init needs the row template, the strip and the buttons. Init
 * creates the rows and subscribes the buttons; a click goes through ChangeTask, which picks the
 * target and starts SmoothTransition. _currentIndex holds the row shown or being slid to, and
 * _isTransitioning blocks clicks during a slide.
 */
#include "combat/SurrenderPopupTasks.h"

#include <algorithm>

#include "core/widgets/DailyTask.h"
#include "engine/GameObject.h"
#include "engine/Templates.h"
#include "engine/Time.h"

namespace vxc {

void SurrenderPopupTasks::SetUp(std::string taskTemplate, engine::RectTransform* spawnTransform,
                                engine::Button* nextButton, engine::Button* previousButton) {
    _taskTemplate = std::move(taskTemplate);
    _spawnTransform = spawnTransform ? &spawnTransform->gameObject() : nullptr;
    _nextButton = nextButton;
    _previousButton = previousButton;
}

// Looked up on each call and null once the strip is gone or is no RectTransform, so callers test
// the result.
engine::RectTransform* SurrenderPopupTasks::Strip() const {
    return _spawnTransform ? dynamic_cast<engine::RectTransform*>(&_spawnTransform->transform()) : nullptr;
}

// Rows appear in the order related, unrelated, final, and an absent list is skipped. Rows are
// appended to existing ones, so this should run once; SurrenderPopup::Init ensures that for its
// own calls.
void SurrenderPopupTasks::Init(const MatchResultData& matchResultData) {
    std::vector<TaskData> tasks;
    for (const auto* list : {&matchResultData.MatchRelatedTasks, &matchResultData.MatchUnrelatedTasks,
                             &matchResultData.FinalTask}) {
        if (*list) tasks.insert(tasks.end(), (*list)->begin(), (*list)->end());
    }
    SetUpTasks(tasks);
    if (_nextButton) _nextSubscription = _nextButton->onClick.Subscribe([this] { ChangeTask(1); });
    if (_previousButton)
        _previousSubscription = _previousButton->onClick.Subscribe([this] { ChangeTask(-1); });
}

void SurrenderPopupTasks::SetUpTasks(const std::vector<TaskData>& tasks) {
    engine::RectTransform* strip = Strip();
    if (!strip) return;
    for (std::size_t i = 0; i < tasks.size(); ++i) {
        engine::GameObject* row = engine::Templates::Instantiate(_taskTemplate, _spawnTransform.Get());
        if (!row) continue;
        if (auto* task = row->GetComponent<DailyTask>()) task->Init(tasks[i]);
        if (auto* rect = dynamic_cast<engine::RectTransform*>(&row->transform())) {
            // Row i is centred at half a row plus i rows. Row 2 sits at 2.5 widths, and sliding
            // the strip by -2 widths brings it to 0.5, where row 0 began.
            rect->SetAnchoredPosition({TASK_CONTENT_SIZE / 2 + TASK_CONTENT_SIZE * static_cast<float>(i), 0});
        }
        _taskInstances.emplace_back(row);
    }
    const engine::Vector2 size = strip->sizeDelta();
    strip->SetSizeDelta({TASK_CONTENT_SIZE * static_cast<float>(_taskInstances.size()), size.y});
}

void SurrenderPopupTasks::ChangeTask(int direction) {
    // Clicks during a slide are dropped, not queued, so two slides never move the strip at once.
    if (_taskInstances.empty() || _isTransitioning) return;
    const int last = static_cast<int>(_taskInstances.size()) - 1;
    // At the ends the clamp returns the current index: with three rows, index 2 plus 1 becomes 2
    // again and no slide starts.
    const int target = std::clamp(_currentIndex + direction, 0, last);
    if (target == _currentIndex) return;
    StartCoroutine(SmoothTransition(target));
    _currentIndex = target;
}

engine::Routine SurrenderPopupTasks::SmoothTransition(int targetIndex) {
    _isTransitioning = true;
    const engine::Vector2 start = Strip() ? Strip()->anchoredPosition() : engine::Vector2{};
    const engine::Vector2 end{-TASK_CONTENT_SIZE * static_cast<float>(targetIndex), start.y};
    float elapsed = 0;
    // The strip is looked up again each frame because it may be destroyed while the coroutine
    // waits. Progress follows elapsed time, so the slide's length does not depend on the frame
    // rate.
    while (elapsed < SLIDE_SECONDS && Strip()) {
        elapsed += static_cast<float>(engine::Time::deltaTime());
        const float t = std::clamp(elapsed / SLIDE_SECONDS, 0.0f, 1.0f);
        Strip()->SetAnchoredPosition(start + (end - start) * t);
        co_await engine::NextFrame{};
    }
    // Sets the exact end position, so rounding in the interpolation cannot add up over many
    // slides.
    if (Strip()) Strip()->SetAnchoredPosition(end);
    _isTransitioning = false;
}

void SurrenderPopupTasks::OnDisable() {
    // Only this component's own listeners are removed, by their stored ids; they capture this and
    // must not outlast it.
    if (_nextButton) _nextButton->onClick.Unsubscribe(_nextSubscription);
    if (_previousButton) _previousButton->onClick.Unsubscribe(_previousSubscription);
    _nextSubscription = _previousSubscription = 0;
    // A slide stopped with the component leaves the strip where it is; it may slide again.
    _isTransitioning = false;
}

}  // namespace vxc
