/*
 * Plays a combat action as a chain of coroutines, each waited for by the one that started it, so
 * the steps of an action never overlap. PlayAnimation chooses attacker, target and data, and
 * PlayAttackAnimation turns attack data into an effect through a strategy from the factory. The
 * routines share the two renderers and change their sprites, colours and positions in place.
 * SetRenderers should therefore be called while both aliens stand at rest, because StopAnimations
 * returns them to the places recorded then.
 */
#include "combat/AnimationController.h"

#include <utility>

#include "core/assets/Assets.h"
#include "engine/GameObject.h"
#include "engine/ui/Sequence.h"
#include "engine/ui/Tween.h"

namespace vxc {
namespace {

// Mirrors the root object of the overlay asset, so the loader can fill the table by its field
// name.
struct TypeAnimationsAsset {
    DesignerTable<AttackType, AttackData> TypeAnimations;

    static constexpr auto Fields() {
        return std::tuple{platform::json::Field("TypeAnimations", &TypeAnimationsAsset::TypeAnimations)};
    }
};

// The shake names the game object as its tween target, while the fade is made on the renderer
// itself, so both have to be killed to stop everything.
void KillTweensOf(engine::SpriteRenderer* renderer) {
    if (!renderer) return;
    engine::Tween::Kill(*renderer);
    engine::Tween::Kill(renderer->gameObject());
}

}  // namespace

void AnimationController::SetRenderers(engine::SpriteRenderer* challengerAnimation,
                                       engine::SpriteRenderer* opponentAnimation) {
    _challengerAnimation = challengerAnimation;
    _opponentAnimation = opponentAnimation;
    // A null renderer leaves the earlier home in place; it is not used, since StopAnimations tests
    // the renderer first.
    if (challengerAnimation) _challengerHome = challengerAnimation->transform().localPosition();
    if (opponentAnimation) _opponentHome = opponentAnimation->transform().localPosition();
}

void AnimationController::LoadDesignerData() {
    // The species tables are replaced before the overlays are read, so if the second load throws,
    // new species tables stand beside the old overlays.
    _animations = AlienAttackAnimations::LoadAll();
    _typeAnimations = Assets::Load<TypeAnimationsAsset>(TYPE_ANIMATIONS_ASSET).TypeAnimations;
}

engine::RoutineHandle AnimationController::StartAnimation(std::string alienName, std::string attackName,
                                                          bool isChallengerAttacking,
                                                          bool challengerHadDefense, bool opponentHadDefense,
                                                          std::shared_ptr<MatchData> matchData) {
    if (!IsActiveAndEnabled()) return {};
    engine::RoutineHandle handle =
        StartCoroutine(PlayAnimation(std::move(alienName), std::move(attackName), isChallengerAttacking,
                                     challengerHadDefense, opponentHadDefense, std::move(matchData)));
    // An action that is already over gives an empty handle, the same result as for an inactive
    // controller.
    return handle.IsRunning() ? handle : engine::RoutineHandle{};
}

void AnimationController::StopAnimations() {
    // Stopping the routines destroys their strategies, which destroy the effects still alive.
    StopAllCoroutines();
    // Tweens go before the positions are restored; a shake still running would write its own x
    // over the home position.
    KillTweensOf(_challengerAnimation.Get());
    KillTweensOf(_opponentAnimation.Get());
    if (_challengerAnimation) _challengerAnimation->transform().SetLocalPosition(_challengerHome);
    if (_opponentAnimation) _opponentAnimation->transform().SetLocalPosition(_opponentHome);
    ResetAnimation();
}

// The strings and the match data are taken by value because the coroutine outlives the call that
// starts it, and references could dangle after the first wait.
engine::Routine AnimationController::PlayAnimation(std::string alienName, std::string attackName,
                                                   bool isChallengerAttacking, bool challengerHadDefense,
                                                   bool opponentHadDefense,
                                                   std::shared_ptr<MatchData> matchData) {
    ResetAnimation();
    if (!_challengerAnimation || !_opponentAnimation || !matchData) co_return;
    const engine::Ref<engine::SpriteRenderer> attacker =
        isChallengerAttacking ? _challengerAnimation : _opponentAnimation;
    const engine::Ref<engine::SpriteRenderer> target =
        isChallengerAttacking ? _opponentAnimation : _challengerAnimation;

    const AlienAttackAnimations* table = GetAlienAnimations(alienName);
    if (!table) co_return;
    const AlienAttackAnimations::AlienAttackData* entry = table->Find(attackName);
    if (!entry) co_return;
    // Copies: the tables may be set anew while an action plays.
    const AlienAttackAnimations::AlienAttackData attack = *entry;
    // Stays empty when the attacker's table has no defense entry; a defended attack then plays
    // without a shield.
    std::optional<AttackData> shield;
    if (const auto* defense = table->Find(ATTACK_NAME_DEFENSE)) shield = defense->attackData;

    if (attackName == ATTACK_NAME_DEFENSE) {
        if (!isChallengerAttacking) co_return;
        // The flag false puts the challenger on the defender's side in the strategies' shared
        // helpers, which is where the shield belongs.
        co_await PlayAttackAnimation(attack.attackData, false);
        co_return;
    }
    if (attack.HasAltImages() && attacker) {
        // The challenger takes the back picture and the opponent the front one. It stays on
        // through the attack until the closing reset puts the base picture back, where one is set.
        attacker->SetSprite(isChallengerAttacking ? attack.altBackImage->Name : attack.altFrontImage->Name);
    }
    // The question is about the target: when the local alien attacks, the enemy's defence counts,
    // otherwise the player's own.
    const bool defenderDefended =
        isChallengerAttacking ? DoesEnemyHaveDefense(*matchData, challengerHadDefense, opponentHadDefense)
                              : DoIHaveDefense(*matchData, challengerHadDefense, opponentHadDefense);
    // Uses the same direction flag as the attack, so the shield and the effect after it agree on
    // who is being hit.
    if (defenderDefended && shield) co_await PlayAttackAnimation(*shield, isChallengerAttacking);
    co_await ShakeAnimation(attacker);
    co_await PlayAttackAnimation(attack.attackData, isChallengerAttacking);
    co_await PlayAttackTypeAnimation(alienName, attackName, isChallengerAttacking, matchData);
    co_await PlayPostAttackAnimation(target);
}

// Only stores the pictures; they appear at the next ResetAnimation, which each action runs first.
void AnimationController::SetUpBaseSprites(std::optional<Sprite> challengerSprite,
                                           std::optional<Sprite> opponentSprite) {
    _challengerBaseSprite = std::move(challengerSprite);
    _opponentBaseSprite = std::move(opponentSprite);
}

// Colours are reset even where no base picture is set, which undoes a fade that was cut short.
void AnimationController::ResetAnimation() {
    if (_challengerAnimation) {
        if (_challengerBaseSprite) _challengerAnimation->SetSprite(_challengerBaseSprite->Name);
        _challengerAnimation->SetColor(engine::Color::White());
    }
    if (_opponentAnimation) {
        if (_opponentBaseSprite) _opponentAnimation->SetSprite(_opponentBaseSprite->Name);
        _opponentAnimation->SetColor(engine::Color::White());
    }
}

engine::Routine AnimationController::ShakeAnimation(engine::Ref<engine::SpriteRenderer> renderer) {
    if (!renderer) co_return;
    engine::Transform& transform = renderer->transform();
    // Read once before moving, so the last step returns exactly here. From x = 2 the sprite goes
    // to 1.5, then 2.5, then 2, at 0.1 seconds a step. Only x is written, so y and z keep their
    // values.
    const float x = transform.localPosition().x;
    auto moveX = [&transform](float to) {
        return engine::Tween::To([&transform] { return transform.localPosition().x; },
                                 [&transform](float value) {
                                     engine::Vector3 position = transform.localPosition();
                                     position.x = value;
                                     transform.SetLocalPosition(position);
                                 },
                                 to, SHAKE_STEP_SECONDS)
            .SetTarget(transform.gameObject());
    };
    auto shake = engine::Sequence::Create();
    shake.Append(moveX(x - SHAKE_DISTANCE)).Append(moveX(x + SHAKE_DISTANCE)).Append(moveX(x));
    // The sequence gets the same target as its steps, so that killing the tweens of the game
    // object also ends the wait below.
    shake.SetTarget(transform.gameObject());
    // The sequence lives in this frame; the wait holds only a pointer to it (no temporary with
    // owning captures inside a co_await).
    const engine::Tween* playing = &shake;
    co_await engine::WaitWhile([playing] { return playing->IsActive(); });
}

engine::Routine AnimationController::FlickerAnimation(engine::Ref<engine::SpriteRenderer> renderer) {
    co_await engine::WaitForSecondsRealtime(FLICKER_DELAY_SECONDS);
    // Tested after the delay, not before, because the renderer may have been destroyed meanwhile.
    if (!renderer) co_return;
    // Four yoyo loops run out, in, out, in, so the sprite ends at its first alpha after 0.4
    // seconds. An odd count would leave it invisible until the reset.
    auto flicker = engine::Tween::Fade(*renderer, 0.0f, FLICKER_STEP_SECONDS)
                       .SetLoops(FLICKER_LOOPS, engine::LoopType::Yoyo);
    const engine::Tween* playing = &flicker;
    co_await engine::WaitWhile([playing] { return playing->IsActive(); });
}

engine::Routine AnimationController::PlayPostAttackAnimation(engine::Ref<engine::SpriteRenderer> renderer) {
    co_await ShakeAnimation(renderer);
    co_await FlickerAnimation(renderer);
    // Resets both aliens, not just the one that flickered, so the attacker's alternative picture
    // goes as well.
    ResetAnimation();
}

engine::Routine AnimationController::PlayAttackAnimation(AttackData attackData, bool attack) {
    // The strategy is owned by this frame and must live until Play has ended, since its destructor
    // destroys the effect.
    std::unique_ptr<IAnimationStrategy> strategy = _factory.GetAnimationStrategy(attackData.AnimationType);
    if (!strategy || !_challengerAnimation || !_opponentAnimation) co_return;
    // The transforms are passed as challenger then opponent whoever attacks; the flag alone gives
    // the direction.
    co_await strategy->Play(attack, _challengerAnimation->transform(), _opponentAnimation->transform(),
                            attackData);
}

engine::Routine AnimationController::PlayAttackTypeAnimation(std::string alienName, std::string attackName,
                                                             bool attack,
                                                             std::shared_ptr<MatchData> matchData) {
    if (!matchData) co_return;
    const AttackType type = GetAttackType(alienName, attackName, *matchData);
    // Physical is also what GetAttackType falls back to, so missing alien data or an unknown
    // attack name ends here without an overlay.
    if (type == AttackType::Physical) co_return;
    const AttackData* overlay = FindEntry(_typeAnimations, type);
    if (!overlay) co_return;
    co_await PlayAttackAnimation(*overlay, attack);
}

const AlienAttackAnimations* AnimationController::GetAlienAnimations(const std::string& alienName) const {
    return AlienAttackAnimations::FindSpecies(_animations, alienName);
}

AttackType AnimationController::GetAttackType(const std::string& alienName, const std::string& attackName,
                                              const MatchData& matchData) {
    const OwnedAlien* alien = matchData.AlienChallenger == alienName ? matchData.AlienChallengerData.get()
                                                                     : matchData.AlienOpponentData.get();
    if (!alien) return AttackType::Physical;
    if (attackName == ATTACK_NAME_FIRST) return alien->FirstAttackType;
    if (attackName == ATTACK_NAME_SECOND) return alien->SecondAttackType;
    if (attackName == ATTACK_NAME_SPECIAL) return alien->SpecialAttackType;
    return AttackType::Physical;
}

// The flags follow the sides of the record, so player one owns the first. For player two with
// flags true and false this gives false, and DoesEnemyHaveDefense gives true.
bool AnimationController::DoIHaveDefense(const MatchData& matchData, bool challengerHadDefense,
                                         bool opponentHadDefense) {
    return matchData.IsPlayerOne() ? challengerHadDefense : opponentHadDefense;
}

bool AnimationController::DoesEnemyHaveDefense(const MatchData& matchData, bool challengerHadDefense,
                                               bool opponentHadDefense) {
    return matchData.IsPlayerOne() ? opponentHadDefense : challengerHadDefense;
}

}  // namespace vxc
