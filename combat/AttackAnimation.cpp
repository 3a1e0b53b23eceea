/*
 * Plays an attack effect's clip and ends the effect once. Start fires the trigger; then the clip's
 * event or the timer of EndWithin, whichever comes first, reaches DestroySelf, where _finished
 * turns a second end away.
 */
#include "combat/AttackAnimation.h"

#include <algorithm>

#include "engine/ui/AnimatorController.h"

namespace vxc {

void AttackAnimation::Start() { SetTrigger(TRIGGER_ATTACK); }

void AttackAnimation::SetTrigger(const std::string& trigger) {
    if (_animator) _animator->SetTrigger(trigger);
}

void AttackAnimation::DestroySelf() {
    if (_finished) return;
    _finished = true;
    OnAnimationFinished.Invoke();
    engine::Object::Destroy(&gameObject());
}

float AttackAnimation::ClipLength() const {
    if (!_animator || !_animator->controller()) return 0.0f;
    float longest = 0.0f;
    for (const auto& state : _animator->controller()->States()) longest = std::max(longest, state.length);
    return longest;
}

float AttackAnimation::ChainLength() const {
    if (!_animator || !_animator->controller()) return 0.0f;
    float total = 0.0f;
    for (const auto& state : _animator->controller()->States()) {
        // A 1.0 second clip at speed 2 adds 0.5; a speed of zero or less gives no usable time, so
        // the plain length counts.
        total += state.speed > 0.0f ? state.length / state.speed : state.length;
    }
    return total;
}

void AttackAnimation::EndWithin(double seconds) {
    engine::Ref<AttackAnimation> self(this);
    // Handle and wait are parameters, not captures: the lambda dies before the routine resumes.
    StartCoroutine([](engine::Ref<AttackAnimation> effect, double wait) -> engine::Routine {
        co_await engine::WaitForSeconds(wait);
        if (effect) effect->DestroySelf();
    }(self, seconds));
}

void AttackAnimation::OnAnimationEvent(const std::string& eventName) {
    if (eventName == EVENT_DESTROY_SELF) DestroySelf();
}

}  // namespace vxc
