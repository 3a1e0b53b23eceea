/*
 * Passes triggers to the animator and turns the two known clip event names into events; other
 * names are ignored.
 */
#include "combat/AlienAnimation.h"

namespace vxc {

void AlienAnimation::PlayAnimation(const std::string& trigger) {
    if (engine::Animator* animator = _animator.Get()) animator->SetTrigger(trigger);
}

void AlienAnimation::OnAnimationEvent(const std::string& eventName) {
    if (eventName == EVENT_PRE_ATTACK_FINISHED) {
        PreAttackFinished();
    } else if (eventName == EVENT_POST_ATTACK_FINISHED) {
        PostAttackFinished();
    }
}

}  // namespace vxc
