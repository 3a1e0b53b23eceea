/*
 * Gives the attack strategies their common tools: making one effect from a template, then placing,
 * aiming, moving and ending it. Open has to succeed first; it creates the effect, subscribes to
 * its end and marks it as playing. The effect is then let go in one of three ways: it reports its
 * own end, it is destroyed by EndEffect or the destructor, or ReleaseEffect leaves it to finish
 * alone within a time limit. Each way unsubscribes, because the handler captures this object.
 */
#include "combat/AnimationStrategyBase.h"

#include <cmath>
#include <numbers>

#include "core/audio/AudioManager.h"
#include "engine/Templates.h"
#include "engine/Time.h"
#include "engine/ui/Tween.h"

namespace vxc {

AnimationStrategyBase::SteppedAttack::SteppedAttack(bool isChallengerAttacking, engine::Transform& challenger,
                                                    engine::Transform& opponent, const AttackData& attackData)
    : attacker(&(isChallengerAttacking ? challenger : opponent).gameObject()),
      defender(&(isChallengerAttacking ? opponent : challenger).gameObject()),
      data(attackData) {}

// World-space vector, read at the time of the call: from (1, 0, 0) to (4, 2, 0) it is (3, 2, 0).
// Both objects must still exist.
engine::Vector3 AnimationStrategyBase::SteppedAttack::Travel() const {
    return defender->transform().position() - attacker->transform().position();
}

// Covers a routine stopped halfway: its strategy is destroyed with it, and the effect goes too.
AnimationStrategyBase::~AnimationStrategyBase() { DestroyEffect(); }

// Drops the reference without destroying the effect, so a later EndEffect or the destructor finds
// nothing left to destroy.
void AnimationStrategyBase::OnAnimationFinished() {
    if (_attackAnimation) _attackAnimation->OnAnimationFinished.Unsubscribe(_finishedSubscription);
    _animationPlaying = false;
    _attackAnimation = nullptr;
}

bool AnimationStrategyBase::Open(const AttackData& attackData, engine::Transform& parent) {
    // Refusing empty steps here is what lets PlayShot read the first step without a check.
    if (attackData.Steps.empty() || attackData.AnimationTemplate.empty()) return false;
    engine::GameObject* effect =
        engine::Templates::Instantiate(attackData.AnimationTemplate, &parent.gameObject());
    if (!effect) return false;
    auto* animation = effect->GetComponent<AttackAnimation>();
    if (!animation) {
        // An instance without the component could not be tracked or ended later, so it is removed
        // at once.
        engine::Object::Destroy(effect);
        return false;
    }
    _animationPlaying = true;
    _attackAnimation = animation;
    _finishedSubscription = animation->OnAnimationFinished.Subscribe([this] { OnAnimationFinished(); });
    return true;
}

engine::GameObject* AnimationStrategyBase::Effect() const {
    return _attackAnimation ? &_attackAnimation->gameObject() : nullptr;
}

engine::Transform* AnimationStrategyBase::EffectTransform() const {
    return _attackAnimation ? &_attackAnimation->transform() : nullptr;
}

double AnimationStrategyBase::EndBound() const {
    return (_attackAnimation ? _attackAnimation->ChainLength() : 0.0) + END_GRACE_SECONDS;
}

engine::Routine AnimationStrategyBase::WaitForTheEnd() {
    // Taken before the wait, while the effect is still there to give its chain length. The limit
    // keeps the routine from waiting forever if the end is never reported.
    const double bound = EndBound();
    const double startedAt = engine::Time::time();
    co_await engine::WaitUntil(
        [this, bound, startedAt] { return !_animationPlaying || engine::Time::time() - startedAt >= bound; });
    EndEffect();
}

void AnimationStrategyBase::ReleaseEffect() {
    if (AttackAnimation* effect = _attackAnimation.Get()) {
        effect->OnAnimationFinished.Unsubscribe(_finishedSubscription);
        // Must run before the reference is cleared: EndBound would otherwise find no effect and
        // return the grace time alone.
        effect->EndWithin(EndBound());
    }
    _attackAnimation = nullptr;
    _animationPlaying = false;
}

void AnimationStrategyBase::DestroyEffect() {
    if (!_attackAnimation) return;
    _attackAnimation->OnAnimationFinished.Unsubscribe(_finishedSubscription);
    // Tweens on the effect are killed first, so none goes on moving an object that is being
    // destroyed.
    engine::Tween::Kill(_attackAnimation->gameObject());
    engine::Object::Destroy(&_attackAnimation->gameObject());
    _attackAnimation = nullptr;
}

// Null tells the caller that the effect is gone, in which case the step's sound is left out too.
engine::Transform* AnimationStrategyBase::StartStep(const AttackAnimationStep& step) const {
    engine::Transform* effect = EffectTransform();
    if (effect) PlaySound(step);
    return effect;
}

void AnimationStrategyBase::EndEffect() {
    DestroyEffect();
    _animationPlaying = false;
}

engine::Routine AnimationStrategyBase::PlayShot(bool isChallengerAttacking, engine::Transform& challenger,
                                                engine::Transform& opponent, const AttackData& attackData) {
    engine::Transform& attacker = isChallengerAttacking ? challenger : opponent;
    engine::Transform& defender = isChallengerAttacking ? opponent : challenger;
    if (!Open(attackData, attacker)) co_return;
    // Only the first step is used. The reference is held across the wait, so the caller must keep
    // the attack data alive until the routine ends.
    const AttackAnimationStep& step = attackData.Steps[0];
    EffectTransform()->SetPosition(attacker.position());
    EffectTransform()->SetRotation(AimRotation(attacker, defender));
    EffectTransform()->SetLocalScale(ScaleOf(step, isChallengerAttacking));
    PlaySound(step);
    MoveTo(defender.position() - attacker.position(), step.Duration);
    // The shot ends after the step's duration, whether or not the effect has reported its end.
    co_await engine::WaitForSeconds(step.Duration);
    EndEffect();
}

void AnimationStrategyBase::PlaySound(const AttackAnimationStep& step) {
    if (step.SoundType == SoundType::None) return;
    if (AudioManager* audio = AudioManager::Instance()) audio->Play(step.SoundType);
}

void AnimationStrategyBase::SetTrigger(AttackAnimation* effect, const AttackAnimationStep& step) {
    if (effect && !step.AnimationTrigger.empty()) effect->SetTrigger(step.AnimationTrigger);
}

engine::Vector3 AnimationStrategyBase::ScaleOf(const AttackAnimationStep& step, bool isAttacking) {
    return isAttacking ? step.AttackScale : step.TakeDamageScale;
}

engine::Vector3 AnimationStrategyBase::StartOf(const AttackAnimationStep& step, bool isAttacking) {
    return isAttacking ? step.AttackStartPosition : step.TakeDamageStartPosition;
}

engine::Vector3 AnimationStrategyBase::EndOf(const AttackAnimationStep& step, bool isAttacking) {
    return isAttacking ? step.AttackEndPosition : step.TakeDamageEndPosition;
}

engine::Quaternion AnimationStrategyBase::StartRotationOf(const AttackAnimationStep& step, bool isAttacking) {
    return isAttacking ? step.AttackStartRotation : step.TakeDamageStartRotation;
}

// Angle in degrees in the x-y plane, counted from the positive x axis: a defender up and right by
// equal amounts gives 45, one straight to the left 180.
float AnimationStrategyBase::AimAngle(const engine::Transform& attacker, const engine::Transform& defender) {
    engine::Vector3 d = defender.position() - attacker.position();
    const float length = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    // Aliens at the same place have no direction; returning 0 avoids dividing by zero.
    if (length <= 0.00001f) return 0.0f;
    d = d * (1.0f / length);
    return std::atan2(d.y, d.x) * 180.0f / std::numbers::pi_v<float>;
}

engine::Quaternion AnimationStrategyBase::AimRotation(const engine::Transform& attacker,
                                                      const engine::Transform& defender) {
    return engine::Quaternion::Euler({0, 0, AimAngle(attacker, defender)});
}

engine::Vector3 AnimationStrategyBase::Midpoint(const engine::Transform& a, const engine::Transform& b) {
    const engine::Vector3 pa = a.position();
    const engine::Vector3 pb = b.position();
    // z is set to 0 instead of averaged: (2, 4, 5) and (6, 0, 5) give (4, 2, 0).
    return {(pa.x + pb.x) / 2.0f, (pa.y + pb.y) / 2.0f, 0.0f};
}

// The end is a position in the parent's space, not an offset from where the effect is now. The
// call starts the move and returns, so the caller has to wait for the duration itself.
void AnimationStrategyBase::MoveTo(engine::Vector3 end, float seconds, bool linear) {
    engine::Transform* effect = EffectTransform();
    if (!effect) return;
    auto tween = engine::Tween::LocalMove(*effect, end, seconds);
    if (linear) tween.SetEase(engine::Ease::Linear);
}

}  // namespace vxc
