/*
 * Plays an attack whose effect stands at the midpoint between the two aliens, turned by
 * AimRotation. The routine ends only after the step's duration and then WaitForTheEnd have both
 * passed.
 */
#include "combat/WaterCannonAnimationStrategy.h"

#include "engine/ui/Tween.h"

namespace vxc {

engine::Routine WaterCannonAnimationStrategy::Play(bool isChallengerAttacking, engine::Transform& challenger,
                                                   engine::Transform& opponent,
                                                   const AttackData& attackData) {
    engine::Transform& attacker = isChallengerAttacking ? challenger : opponent;
    engine::Transform& defender = isChallengerAttacking ? opponent : challenger;
    // Open must come first: when it returns false the routine ends here, before Steps[0] or the
    // effect's transform is used.
    if (!Open(attackData, attacker)) co_return;
    const AttackAnimationStep& step = attackData.Steps[0];
    EffectTransform()->SetPosition(Midpoint(attacker, defender));
    EffectTransform()->SetRotation(AimRotation(attacker, defender));
    EffectTransform()->SetLocalScale(step.AttackScale);
    PlaySound(step);
    co_await engine::WaitForSeconds(step.Duration);
    co_await WaitForTheEnd();
}

}  // namespace vxc
