#include "combat/PlasmaShotAnimationStrategy.h"

#include "engine/ui/Tween.h"

namespace vxc {

engine::Routine PlasmaShotAnimationStrategy::Play(bool isChallengerAttacking, engine::Transform& challenger,
                                                  engine::Transform& opponent, const AttackData& attackData) {
    engine::Transform& attacker = isChallengerAttacking ? challenger : opponent;
    engine::Transform& defender = isChallengerAttacking ? opponent : challenger;
    if (!Open(attackData, attacker)) co_return;
    const AttackAnimationStep& step = attackData.Steps[0];
    EffectTransform()->SetPosition(attacker.position());
    EffectTransform()->SetRotation(AimRotation(attacker, defender));
    EffectTransform()->SetLocalScale(ScaleOf(step, isChallengerAttacking));
    PlaySound(step);
    MoveTo(defender.position() - attacker.position(), step.Duration);
    co_await engine::WaitForSeconds(step.Duration);
    DestroyEffect();
    _animationPlaying = false;
}

}  // namespace vxc
