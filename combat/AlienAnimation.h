#pragma once
// AlienAnimation: the hook of an alien's own animator for the designers' clips: PlayAnimation
// sets a trigger, and the clip events "PreAttackFinished" and "PostAttackFinished" raise the
// matching events. The combat flow does not wait for them; the attack effects have their own end.

#include <string>

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Ref.h"
#include "engine/ui/Animator.h"

namespace vxc {

class AlienAnimation : public engine::Component, public engine::IAnimationEventReceiver {
public:
    static constexpr char EVENT_PRE_ATTACK_FINISHED[] = "PreAttackFinished";
    static constexpr char EVENT_POST_ATTACK_FINISHED[] = "PostAttackFinished";

    engine::Event<> OnPreAttackFinished;
    engine::Event<> OnPostAttackFinished;

    void SetAnimator(engine::Animator* animator) { _animator = animator; }

    // Without an animator nothing happens.
    void PlayAnimation(const std::string& trigger);
    void PreAttackFinished() { OnPreAttackFinished.Invoke(); }
    void PostAttackFinished() { OnPostAttackFinished.Invoke(); }

    void OnAnimationEvent(const std::string& eventName) override;

private:
    engine::Ref<engine::Animator> _animator;
};

}  // namespace vxc
