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

void AttackAnimation::OnAnimationEvent(const std::string& eventName) {
    if (eventName == EVENT_DESTROY_SELF) DestroySelf();
}

}  // namespace vxc
