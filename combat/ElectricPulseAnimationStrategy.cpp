#include "combat/ElectricPulseAnimationStrategy.h"

#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/ui/Tween.h"

namespace vxc {

engine::Routine ElectricPulseAnimationStrategy::Play(bool isChallengerAttacking,
                                                     engine::Transform& challenger,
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
    for (std::size_t i = 0; i < data.Steps.size(); ++i) {
        const AttackAnimationStep& step = data.Steps[i];
        if (!attackerRef || !defenderRef) break;
        engine::Transform& attacker = attackerRef->transform();
        engine::Transform& defender = defenderRef->transform();
        engine::Transform* effect = EffectTransform();
        if (!effect) co_return;
        PlaySound(step);
        effect->SetPosition(attacker.position() + StartOf(step, isChallengerAttacking));
        effect->SetLocalRotation(StartRotationOf(step, isChallengerAttacking));
        effect->SetLocalScale(ScaleOf(step, isChallengerAttacking));
        SetTrigger(_attackAnimation.Get(), step);
        if (i != 1) {
            co_await engine::WaitForSeconds(step.Duration);
            continue;
        }
        effect->SetRotation(isChallengerAttacking ? engine::Quaternion::Euler({180, 0, 90})
                                                  : engine::Quaternion::Identity());
        MoveTo(defender.position() - attacker.position() + EndOf(step, isChallengerAttacking), step.Duration,
               true);
        co_await WaitForTheEnd();
        co_return;
    }
}

}  // namespace vxc
