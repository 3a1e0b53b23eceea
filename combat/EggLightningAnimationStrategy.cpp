#include "combat/EggLightningAnimationStrategy.h"

#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/ui/Tween.h"

namespace vxc {

engine::Routine EggLightningAnimationStrategy::Play(bool isChallengerAttacking, engine::Transform& challenger,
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
    EffectTransform()->SetPosition(attackerRef->transform().position());
    EffectTransform()->SetRotation(engine::Quaternion::Identity());
    EffectTransform()->SetLocalScale(ScaleOf(data.Steps[0], isChallengerAttacking));
    for (std::size_t i = 0; i < data.Steps.size(); ++i) {
        const AttackAnimationStep& step = data.Steps[i];
        if (!attackerRef || !defenderRef) break;
        engine::Transform& attacker = attackerRef->transform();
        engine::Transform& defender = defenderRef->transform();
        PlaySound(step);
        if (i == 1) MoveTo(defender.position() - attacker.position(), step.Duration);
        SetTrigger(_attackAnimation.Get(), step);
        co_await engine::WaitForSeconds(step.Duration);
    }
    DestroyEffect();
    _animationPlaying = false;
}

}  // namespace vxc
