/*
 * Plays a pulse step by step, asking StartStep for the effect each time and placing it relative to
 * the attacker. Index 1 is the travel step: it moves the effect, waits for the effect's end and
 * finishes the routine, while an earlier step just waits out its duration.
 */
#include "combat/ElectricPulseAnimationStrategy.h"

#include "engine/ui/Tween.h"

namespace vxc {

engine::Routine ElectricPulseAnimationStrategy::Play(bool isChallengerAttacking,
                                                     engine::Transform& challenger,
                                                     engine::Transform& opponent,
                                                     const AttackData& attackData) {
    const SteppedAttack held(isChallengerAttacking, challenger, opponent, attackData);
    if (!Open(held.data, held.attacker->transform())) co_return;
    for (std::size_t i = 0; i < held.data.Steps.size() && held; ++i) {
        const AttackAnimationStep& step = held.data.Steps[i];
        engine::Transform* effect = StartStep(step);
        if (!effect) co_return;
        effect->SetPosition(held.attacker->transform().position() + StartOf(step, isChallengerAttacking));
        effect->SetLocalRotation(StartRotationOf(step, isChallengerAttacking));
        effect->SetLocalScale(ScaleOf(step, isChallengerAttacking));
        SetTrigger(_attackAnimation.Get(), step);
        // With three steps, index 0 waits its Duration, index 1 travels and returns, and index 2
        // is never reached.
        if (i != 1) {
            co_await engine::WaitForSeconds(step.Duration);
            continue;
        }
        // Overrides the step's own start rotation set above, so that value has no effect on the
        // travel step.
        effect->SetRotation(isChallengerAttacking ? engine::Quaternion::Euler({180, 0, 90})
                                                  : engine::Quaternion::Identity());
        MoveTo(held.Travel() + EndOf(step, isChallengerAttacking), step.Duration, true);
        co_await WaitForTheEnd();
        co_return;
    }
    // No travel step: the routine ends with the step and the effect's clip ends the effect.
    ReleaseEffect();
}

}  // namespace vxc
