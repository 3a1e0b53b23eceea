/*
 * Plays a one-step effect on the defender and waits for it to finish. Open must succeed before the
 * effect's transform is used, and the reference parameters are read only before the wait.
 */
#include "combat/StaticAnimationStrategy.h"

#include "engine/ui/Tween.h"

namespace vxc {

engine::Routine StaticAnimationStrategy::Play(bool isChallengerAttacking, engine::Transform& challenger,
                                              engine::Transform& opponent, const AttackData& attackData) {
    engine::Transform& defender = isChallengerAttacking ? opponent : challenger;
    if (!Open(attackData, defender)) co_return;
    const AttackAnimationStep& step = attackData.Steps[0];
    engine::Transform& effect = *EffectTransform();
    effect.SetPosition(defender.position());
    // Resetting the world rotation keeps the effect upright even if the defender is turned.
    effect.SetRotation(engine::Quaternion::Identity());
    effect.SetLocalPosition(StartOf(step, isChallengerAttacking));
    effect.SetLocalScale(ScaleOf(step, isChallengerAttacking));
    PlaySound(step);
    co_await WaitForTheEnd();
}

}  // namespace vxc
