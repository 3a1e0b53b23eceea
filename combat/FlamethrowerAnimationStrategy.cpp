/*
 * Plays one flame that stays between the two aliens. Only step 0 is used: the effect is placed
 * once, the sound starts, and the routine waits for the effect to end.
 */
#include "combat/FlamethrowerAnimationStrategy.h"

#include "engine/ui/Tween.h"

namespace vxc {

engine::Routine FlamethrowerAnimationStrategy::Play(bool isChallengerAttacking, engine::Transform& challenger,
                                                    engine::Transform& opponent,
                                                    const AttackData& attackData) {
    engine::Transform& attacker = isChallengerAttacking ? challenger : opponent;
    engine::Transform& defender = isChallengerAttacking ? opponent : challenger;
    if (!Open(attackData, attacker)) co_return;
    const AttackAnimationStep& step = attackData.Steps[0];
    const engine::Vector3 middle = Midpoint(attacker, defender);
    // The offset is added as it stands for both attack directions, and z is forced to 0: midpoint
    // (2, 1) with offset (0.5, -1) gives (2.5, 0, 0).
    EffectTransform()->SetPosition(
        {middle.x + step.AttackStartPosition.x, middle.y + step.AttackStartPosition.y, 0.0f});
    EffectTransform()->SetRotation(isChallengerAttacking ? engine::Quaternion::Euler({180, 0, 90})
                                                         : engine::Quaternion::Identity());
    EffectTransform()->SetLocalScale(step.AttackScale);
    PlaySound(step);
    co_await WaitForTheEnd();
}

}  // namespace vxc
