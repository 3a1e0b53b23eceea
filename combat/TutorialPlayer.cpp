/*
 * Runs one overlay from start to finish: Start binds to the action and launches it, and
 * OnCurrentActionFinished closes the overlay when the action reports that it is done. In between,
 * the action can move the narrator text on by one index at a time. SkipTutorial enters the same
 * closing path.
 */
#include "combat/TutorialPlayer.h"

#include <algorithm>

#include "combat/TutorialAction.h"
#include "core/state/LocalDataStorage.h"

namespace vxc {

void TutorialPlayer::OnEnable() { SetBlackBackground(DarkenBackground); }

void TutorialPlayer::Start() {
    _currentMainTextIndex = _startingTextIndex;
    if (!TutorialAction) return;
    // Subscribed before StartAction, so an action that finishes while starting is still heard.
    _actionSubscription = TutorialAction->OnActionFinished.Subscribe(
        [this](bool destroy) { OnCurrentActionFinished(destroy); });
    TutorialAction->Init(this);
    TutorialAction->StartAction();
    ShowMainText();
}

void TutorialPlayer::ShowMainText() {
    if (!MainTexts || !Text) return;
    // An index outside the texts leaves the shown text as it is.
    if (auto text = MainTexts->GetString(_currentMainTextIndex)) Text->SetText(*text);
}

void TutorialPlayer::MoveToNextNarratorText() {
    ++_currentMainTextIndex;
    ShowMainText();
}

void TutorialPlayer::UpdateNarratorFrameText(const std::string& text) {
    if (Text) Text->SetText(text);
}

void TutorialPlayer::SetTextVisibility(bool visible) {
    if (Text) Text->gameObject().SetActive(visible);
}

void TutorialPlayer::SetBlackBackground(bool visible) {
    if (!BgImage) return;
    BgImage->SetAlpha(visible ? 1.0f : 0.0f);
}

void TutorialPlayer::OnCurrentActionFinished(bool destroy) {
    if (_finished) return;
    // Set before the action is called, so an Exit that raises OnActionFinished again cannot run
    // the closing steps twice.
    _finished = true;
    if (TutorialAction) {
        TutorialAction->Exit();
        TutorialAction->OnActionFinished.Unsubscribe(_actionSubscription);
    }
    if (LocalDataStorage* storage = LocalDataStorage::Instance(); storage && storage->TutorialsCompleted) {
        auto& completed = storage->TutorialsCompleted->CompletedTutorials;
        completed.push_back(TutorialID);
        // Searches the whole list and not just the ID added above, so an overlay finished after
        // BoonSecond sends the data again.
        if (std::find(completed.begin(), completed.end(), vxc::TutorialID::BoonSecond) != completed.end()) {
            storage->TutorialsCompleted->SendTutorialData();
        }
    }
    OnTutorialEnd.Invoke(TutorialID);
    if (destroy) engine::Object::Destroy(&gameObject());
}

}  // namespace vxc
