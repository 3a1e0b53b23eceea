/*
 * Plays a stepped effect that opens on the attacker and later moves to the defender. Rotation and
 * scale are set once before the loop, the scale from step 0, and each step then plays its sound
 * and trigger and waits out its duration.
 */
#include "combat/EggLightningAnimationStrategy.h"

#include "engine/ui/Tween.h"

namespace vxc {

engine::Routine EggLightningAnimationStrategy::Play(bool isChallengerAttacking, engine::Transform& challenger,
                                                    engine::Transform& opponent,
                                                    const AttackData& attackData) {
    const SteppedAttack held(isChallengerAttacking, challenger, opponent, attackData);
    if (!Open(held.data, held.attacker->transform())) co_return;
    EffectTransform()->SetPosition(held.attacker->transform().position());
    EffectTransform()->SetRotation(engine::Quaternion::Identity());
    EffectTransform()->SetLocalScale(ScaleOf(held.data.Steps[0], isChallengerAttacking));
    // The held test runs again after each wait and can stop the loop early; EndEffect still
    // follows.
    for (std::size_t i = 0; i < held.data.Steps.size() && held; ++i) {
        const AttackAnimationStep& step = held.data.Steps[i];
        PlaySound(step);
        // With a single step the effect never leaves the attacker.
        if (i == 1) MoveTo(held.Travel(), step.Duration);
        SetTrigger(_attackAnimation.Get(), step);
        co_await engine::WaitForSeconds(step.Duration);
    }
    EndEffect();
}

}  // namespace vxc
