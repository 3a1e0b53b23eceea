/*
 * Polls the input every frame and raises _nextClickAction with a running count; the boon overlays
 * subscribe to it in StartAction, let go in OnDisable and finish on the first count they receive.
 */
#include "combat/TutorialAction.h"

#include "combat/TutorialPlayer.h"
#include "engine/ui/Input.h"

namespace vxc {

// Out of line: Ref<T>::Get needs TutorialPlayer complete, and this header must stand alone.
TutorialPlayer* TutorialAction::Player() const { return _tutorialPlayer.Get(); }

void TutorialAction::Init(TutorialPlayer* parentPlayer) { _tutorialPlayer = parentPlayer; }

void TutorialAction::Update() {
    if (engine::Input::GetMouseButtonDown(0) || engine::Input::touchCount() > 0) {
        ++_clicks;
        _nextClickAction.Invoke(_clicks);
    }
}

engine::Routine TutorialAction::OneFrame() { co_await engine::NextFrame{}; }

void TutorialActionBoonFirst::StartAction() {
    // Dropping the old subscription first keeps a repeated StartAction from leaving two, which
    // would call DoNextAction twice per click.
    _nextClickAction.Unsubscribe(_clickSubscription);
    _clickSubscription = _nextClickAction.Subscribe([this](int clicks) { DoNextAction(clicks); });
}

void TutorialActionBoonFirst::OnDisable() {
    _nextClickAction.Unsubscribe(_clickSubscription);
    _clickSubscription = 0;
}

void TutorialActionBoonFirst::DoNextAction(int) { OnActionFinishedInvoke(true); }

}  // namespace vxc
