/*
 * Plays the sting as a coroutine that sets up the effect, runs the attack's steps one after
 * another and then removes it. The steps read their data and transforms through held, which lives
 * in the coroutine across the waits.
 */
#include "combat/PoisonStingAnimationStrategy.h"

#include "engine/ui/Tween.h"

namespace vxc {

engine::Routine PoisonStingAnimationStrategy::Play(bool isChallengerAttacking, engine::Transform& challenger,
                                                   engine::Transform& opponent,
                                                   const AttackData& attackData) {
    const SteppedAttack held(isChallengerAttacking, challenger, opponent, attackData);
    if (!Open(held.data, held.attacker->transform())) co_return;
    // The angle is computed once, so the steps share it even if a fighter moves: an aim of 30
    // gives 165.
    const float angle = AimAngle(held.attacker->transform(), held.defender->transform()) + 90.0f + 45.0f;
    // held is tested again after each wait, because it can turn false in the meantime.
    for (std::size_t i = 0; i < held.data.Steps.size() && held; ++i) {
        const AttackAnimationStep& step = held.data.Steps[i];
        engine::Transform* effect = StartStep(step);
        if (!effect) co_return;
        effect->SetLocalPosition(StartOf(step, isChallengerAttacking));
        effect->SetLocalRotation(engine::Quaternion::Euler({0, 0, angle}));
        effect->SetLocalScale(ScaleOf(step, isChallengerAttacking));
        // The move lasts as long as the wait below, so the sting arrives as step 1 ends.
        if (i == 1) MoveTo(held.Travel(), step.Duration);
        SetTrigger(_attackAnimation.Get(), step);
        co_await engine::WaitForSeconds(step.Duration);
    }
    EndEffect();
}

}  // namespace vxc
