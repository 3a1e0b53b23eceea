#include "combat/PoisonStingAnimationStrategy.h"

#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/ui/Tween.h"

namespace vxc {

engine::Routine PoisonStingAnimationStrategy::Play(bool isChallengerAttacking, engine::Transform& challenger,
                                                   engine::Transform& opponent,
                                                   const AttackData& attackData) {
    // The steps run over several frames: the aliens are held by handles that read as none once
    // destroyed, and the data is held by value.
    const engine::Ref<engine::GameObject> attackerRef(
        &(isChallengerAttacking ? challenger : opponent).gameObject());
    const engine::Ref<engine::GameObject> defenderRef(
        &(isChallengerAttacking ? opponent : challenger).gameObject());
    const AttackData data = attackData;
    if (!Open(data, attackerRef->transform())) co_return;
    const float angle = AimAngle(attackerRef->transform(), defenderRef->transform()) + 90.0f + 45.0f;
    for (std::size_t i = 0; i < data.Steps.size(); ++i) {
        const AttackAnimationStep& step = data.Steps[i];
        if (!attackerRef || !defenderRef) break;
        engine::Transform& attacker = attackerRef->transform();
        engine::Transform& defender = defenderRef->transform();
        engine::Transform* effect = EffectTransform();
        if (!effect) co_return;
        PlaySound(step);
        effect->SetLocalPosition(StartOf(step, isChallengerAttacking));
        effect->SetLocalRotation(engine::Quaternion::Euler({0, 0, angle}));
        effect->SetLocalScale(ScaleOf(step, isChallengerAttacking));
        if (i == 1) MoveTo(defender.position() - attacker.position(), step.Duration);
        SetTrigger(_attackAnimation.Get(), step);
        co_await engine::WaitForSeconds(step.Duration);
    }
    DestroyEffect();
    _animationPlaying = false;
}

}  // namespace vxc
