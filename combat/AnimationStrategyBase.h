#pragma once
// AnimationStrategyBase: what the nine strategies share: the effect made from the attack data's
// template and bound to (OnAnimationFinished ends a wait for the end), the step values by
// direction (the Attack... values when the local alien attacks, the TakeDamage... values when it
// is hit), the aim towards the defender, the step's sound.
//
// A strategy lives for one Play, inside the routine that plays it. When that routine is stopped
// (the engine's next state, the scene going) the strategy goes with it and destroys the effect
// still alive, so no effect outlives its sequence (unless the strategy released it to end
// itself). A wait for the end lasts at most the effect's clips played one after the other plus
// END_GRACE_SECONDS from the wait's start, so a chain of clips is not cut and an effect whose
// clip never calls back is destroyed then: a missing clip event cannot stall a match. Data
// without steps, or a template that cannot be made, plays nothing.

#include <memory>
#include <string>

#include "combat/AttackAnimation.h"
#include "combat/IAnimationStrategy.h"
#include "engine/Event.h"
#include "engine/GameObject.h"
#include "engine/Geometry.h"
#include "engine/Ref.h"

namespace vxc {

class AnimationStrategyBase : public IAnimationStrategy {
public:
    static constexpr double END_GRACE_SECONDS = 0.5;

    AnimationStrategyBase() = default;
    AnimationStrategyBase(const AnimationStrategyBase&) = delete;
    AnimationStrategyBase& operator=(const AnimationStrategyBase&) = delete;
    ~AnimationStrategyBase() override;

    // The effect's end: unbinds, marks the animation over and forgets the effect.
    void OnAnimationFinished();

protected:
    // What a strategy whose steps run over several frames keeps: the aliens by handles that read
    // as none once destroyed, and the data by value.
    struct SteppedAttack {
        SteppedAttack(bool isChallengerAttacking, engine::Transform& challenger, engine::Transform& opponent,
                      const AttackData& attackData);
        // Both aliens are still there.
        explicit operator bool() const { return attacker && defender; }
        // From the attacker to the defender, in world space.
        engine::Vector3 Travel() const;

        engine::Ref<engine::GameObject> attacker;
        engine::Ref<engine::GameObject> defender;
        AttackData data;
    };

    // The common opening: `_animationPlaying` set, the effect made from the template under
    // `parent` (keeping the template's local placement) and bound. False when nothing could be
    // made; the strategy then plays nothing.
    bool Open(const AttackData& attackData, engine::Transform& parent);
    engine::GameObject* Effect() const;
    engine::Transform* EffectTransform() const;
    // Waits until the effect ended itself, within its clip length plus END_GRACE_SECONDS.
    engine::Routine WaitForTheEnd();
    // Destroys the effect at once (for the strategies that end it themselves).
    void DestroyEffect();
    // Lets the effect end itself, within the bound of a wait for its end, and marks the
    // animation over: the strategy no longer holds it.
    void ReleaseEffect();
    // The effect for the next step, with the step's sound played; none (and no sound) when the
    // effect is gone.
    engine::Transform* StartStep(const AttackAnimationStep& step) const;
    // Destroys the effect and marks the animation over.
    void EndEffect();
    // The shot: step 0 from the attacker's world position, aimed and travelling to the defender,
    // then the effect destroyed.
    engine::Routine PlayShot(bool isChallengerAttacking, engine::Transform& challenger,
                             engine::Transform& opponent, const AttackData& attackData);

    static void PlaySound(const AttackAnimationStep& step);
    static void SetTrigger(AttackAnimation* effect, const AttackAnimationStep& step);
    static engine::Vector3 ScaleOf(const AttackAnimationStep& step, bool isAttacking);
    static engine::Vector3 StartOf(const AttackAnimationStep& step, bool isAttacking);
    static engine::Vector3 EndOf(const AttackAnimationStep& step, bool isAttacking);
    static engine::Quaternion StartRotationOf(const AttackAnimationStep& step, bool isAttacking);
    // Degrees about z from the attacker towards the defender (0 when they are at one place).
    static float AimAngle(const engine::Transform& attacker, const engine::Transform& defender);
    static engine::Quaternion AimRotation(const engine::Transform& attacker,
                                          const engine::Transform& defender);
    // The x and y of the two aliens' world positions averaged, z 0.
    static engine::Vector3 Midpoint(const engine::Transform& a, const engine::Transform& b);
    // A move of the effect's local position to `end` over `seconds`.
    void MoveTo(engine::Vector3 end, float seconds, bool linear = false);

    engine::Ref<AttackAnimation> _attackAnimation;
    bool _animationPlaying = false;

private:
    // The longest a wait for the end of the effect lasts.
    double EndBound() const;

    engine::SubscriptionId _finishedSubscription = 0;
};

}  // namespace vxc
