// The attack animations on the manual clock: each strategy's steps (their sounds, read from the
// audio log, and the effect's place, turn and size, read from its transform) in both directions,
// the whole action sequence of the controller, and what a stopped or empty sequence leaves.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "combat/AnimationController.h"
#include "combat/AnimationStrategyBase.h"
#include "combat/AttackAnimation.h"
#include "combat/AttackEffectTemplates.h"
#include "core/assets/AttackData.h"
#include "engine/GameObject.h"
#include "engine/Templates.h"
#include "engine/Time.h"
#include "engine/ui/Animator.h"
#include "engine/ui/AnimatorController.h"
#include "engine/ui/AudioLog.h"
#include "engine/ui/SpriteRenderer.h"
#include "engine/ui/Tween.h"
#include "tests/core/match/MatchTestSupport.h"
#include "tests/core/state/StateFixture.h"

namespace vxc::testing {
namespace {

using engine::Quaternion;
using engine::Vector3;

constexpr char EFFECT[] = "Fx";  // a clip of CLIP seconds that ends itself
constexpr float CLIP = 1.2f;     // longer than the strategies that end the effect themselves
const Vector3 ME{-2, -1, 0};
const Vector3 ENEMY{2, 1, 0};

AttackAnimationStep Step(float duration, SoundType sound, Vector3 attackStart, Vector3 hitStart,
                         Vector3 attackScale = {1, 1, 1}, Vector3 hitScale = {2, 2, 2}) {
    AttackAnimationStep step;
    step.Name = "step";
    step.Duration = duration;
    step.SoundType = sound;
    static_cast<Vector3&>(step.AttackStartPosition) = attackStart;
    static_cast<Vector3&>(step.TakeDamageStartPosition) = hitStart;
    static_cast<Vector3&>(step.AttackScale) = attackScale;
    static_cast<Vector3&>(step.TakeDamageScale) = hitScale;
    static_cast<Vector3&>(step.AttackEndPosition) = {0, 1, 0};
    static_cast<Vector3&>(step.TakeDamageEndPosition) = {0, -1, 0};
    return step;
}

// Three steps of 0.2, 0.3 and 0.4 s with the sounds Beam, Bite and Claw.
AttackData Data(AnimationType type, const std::string& effect = EFFECT) {
    AttackData data;
    data.AnimationTemplate = effect;
    data.AnimationType = type;
    data.Steps = {Step(0.2f, SoundType::SFXBeamAttack, {0.5f, 0, 0}, {-0.5f, 0, 0}),
                  Step(0.3f, SoundType::SFXBiteAttack, {0, 0.5f, 0}, {0, -0.5f, 0}),
                  Step(0.4f, SoundType::SFXClawAttack, {0, 0, 0}, {0, 0, 0})};
    return data;
}

bool Near(Vector3 a, Vector3 b) {
    return std::abs(a.x - b.x) < 1e-3f && std::abs(a.y - b.y) < 1e-3f && std::abs(a.z - b.z) < 1e-3f;
}
float ZAngle(Quaternion q) { return q.EulerAngles().z; }

class AttackAnimationTest : public StateFixture {
protected:
    AttackAnimationTest() {
        engine::AudioLog::Clear();
        AttackEffectTemplates::Register({EFFECT, CLIP});
        auto& arena = engine::GameObject::Create("Arena");
        auto& me = engine::GameObject::Create("Me", &arena);
        me.transform().SetLocalPosition(ME);
        auto& enemy = engine::GameObject::Create("Enemy", &arena);
        enemy.transform().SetLocalPosition(ENEMY);
        _me = &me.AddComponent<engine::SpriteRenderer>();
        _enemy = &enemy.AddComponent<engine::SpriteRenderer>();
        _controller = &arena.AddComponent<AnimationController>();
        _controller->SetRenderers(_me, _enemy);
        _controller->SetUpBaseSprites(Sprite{"me_base"}, Sprite{"enemy_base"});
        engine().RunFrame();
        _start = engine::Time::time();
    }

    // The effect alive under either alien, if any.
    engine::GameObject* Effect() const {
        for (auto* renderer : {_me, _enemy}) {
            auto& object = renderer->gameObject();
            for (int i = 0; i < object.childCount(); ++i) {
                if (object.GetChild(i).GetComponent<AttackAnimation>()) return &object.GetChild(i);
            }
        }
        return nullptr;
    }
    // Sounds heard since the start, with their game time from the start (rounded to 0.01 s).
    std::vector<std::pair<std::string, double>> Sounds() const {
        std::vector<std::pair<std::string, double>> sounds;
        for (const auto& entry : engine::AudioLog::Entries()) {
            sounds.emplace_back(entry.clip, std::round((entry.time - _start) * 100) / 100);
        }
        return sounds;
    }
    // Runs the routine on the controller, calling `probe` every frame with the time since the
    // start; returns the time at which it ended.
    double Play(engine::Routine routine, const std::function<void(double)>& probe = nullptr) {
        _start = engine::Time::time();
        auto handle = _controller->StartCoroutine(std::move(routine));
        while (handle.IsRunning() && engine::Time::time() - _start < 10) {
            if (probe) probe(engine::Time::time() - _start);
            engine().RunFrame();
        }
        return engine::Time::time() - _start;
    }

    engine::SpriteRenderer* _me = nullptr;
    engine::SpriteRenderer* _enemy = nullptr;
    AnimationController* _controller = nullptr;
    double _start = 0;
};

TEST_F(AttackAnimationTest, EachStrategyPlaysItsStepsInBothDirections) {
    struct Seen {
        engine::GameObject* parent = nullptr;
        Vector3 firstWorld, firstLocal, firstScale, lastLocal;
        Vector3 endOfStepOne;  // the local place at 0.48 s
        float firstAngle = 0;
    };
    const float aimMine = std::atan2(2.0f, 4.0f) * 180.0f / 3.14159265f;  // towards the enemy
    const float aimTheirs = aimMine + 180.0f;
    struct Row {
        AnimationType type;
        bool attack;
        std::vector<std::pair<std::string, double>> sounds;
        double endsAt;  // the routine's end, ±0.05 s
        std::function<void(const Seen&)> check;
    };
    auto parentIs = [this](bool me) {
        return [this, me](const Seen& s) { EXPECT_EQ(s.parent, &(me ? _me : _enemy)->gameObject()); };
    };
    const std::vector<std::pair<std::string, double>> one{{"SFXBeamAttack", 0}};
    const std::vector<std::pair<std::string, double>> two{{"SFXBeamAttack", 0}, {"SFXBiteAttack", 0.2}};
    const std::vector<std::pair<std::string, double>> all{
        {"SFXBeamAttack", 0}, {"SFXBiteAttack", 0.2}, {"SFXClawAttack", 0.5}};
    const std::vector<Row> rows = {
        // On the defender, placed at step 0's start by direction; ends with its clip.
        {AnimationType::Bite, true, one, CLIP,
         [&](const Seen& s) {
             parentIs(false)(s);
             EXPECT_TRUE(Near(s.firstLocal, {0.5f, 0, 0}));
             EXPECT_TRUE(Near(s.firstScale, {1, 1, 1}));
         }},
        {AnimationType::Defense, false, one, CLIP,
         [&](const Seen& s) {
             parentIs(true)(s);
             EXPECT_TRUE(Near(s.firstLocal, {-0.5f, 0, 0}));
             EXPECT_TRUE(Near(s.firstScale, {2, 2, 2}));
         }},
        // From the attacker, travelling to the defender in step 1, destroyed after the last.
        {AnimationType::EggLightning, true, all, 0.9,
         [&](const Seen& s) {
             parentIs(true)(s);
             EXPECT_TRUE(Near(s.firstWorld, ME));
             EXPECT_TRUE(Near(s.lastLocal, ENEMY - ME));
         }},
        {AnimationType::EggLightning, false, all, 0.9,
         [&](const Seen& s) {
             parentIs(false)(s);
             EXPECT_TRUE(Near(s.lastLocal, ME - ENEMY));
             EXPECT_TRUE(Near(s.firstScale, {2, 2, 2}));
         }},
        // Two steps; the second turns it and moves it linearly; then its clip ends it.
        {AnimationType::ElectricPulse, true, two, CLIP,
         [&](const Seen& s) {
             parentIs(true)(s);
             EXPECT_TRUE(Near(s.firstWorld, ME + Vector3{0.5f, 0, 0}));
             EXPECT_TRUE(Near(s.lastLocal, ENEMY - ME + Vector3{0, 1, 0}));
         }},
        {AnimationType::ElectricPulse, false, two, CLIP,
         [&](const Seen& s) {
             EXPECT_TRUE(Near(s.firstWorld, ENEMY + Vector3{-0.5f, 0, 0}));
             EXPECT_TRUE(Near(s.lastLocal, ME - ENEMY + Vector3{0, -1, 0}));
         }},
        // Between the two, aimed at the defender, AttackScale both ways.
        {AnimationType::Laser, true, one, CLIP,
         [&](const Seen& s) {
             EXPECT_TRUE(Near(s.firstWorld, {0, 0, 0}));
             EXPECT_NEAR(s.firstAngle, aimMine, 0.01f);
             EXPECT_TRUE(Near(s.firstScale, {1, 1, 1}));
         }},
        {AnimationType::Laser, false, one, CLIP,
         [&](const Seen& s) {
             EXPECT_NEAR(s.firstAngle, aimTheirs, 0.01f);
             EXPECT_TRUE(Near(s.firstScale, {1, 1, 1})) << "AttackScale also when hit";
         }},
        {AnimationType::WaterCannon, false, one, CLIP,
         [&](const Seen& s) {
             parentIs(false)(s);
             EXPECT_NEAR(s.firstAngle, aimTheirs, 0.01f);
         }},
        // Between the two moved by AttackStartPosition both ways; turned only when I attack.
        {AnimationType::Flamethrower, true, one, CLIP,
         [&](const Seen& s) {
             EXPECT_TRUE(Near(s.firstWorld, {0.5f, 0, 0}));
         }},
        {AnimationType::Flamethrower, false, one, CLIP,
         [&](const Seen& s) {
             EXPECT_TRUE(Near(s.firstWorld, {0.5f, 0, 0}));
             EXPECT_NEAR(s.firstAngle, 0.0f, 0.01f);
         }},
        // A shot travelling during step 0, then destroyed.
        {AnimationType::PlasmaShot, true, one, 0.2,
         [&](const Seen& s) {
             EXPECT_TRUE(Near(s.firstWorld, ME));
             EXPECT_NEAR(s.firstAngle, aimMine, 0.01f);
             // Near the defender by the last frame before it goes.
             EXPECT_LT(std::abs(s.lastLocal.x - (ENEMY - ME).x), 0.1f);
         }},
        {AnimationType::Venom, false, one, 0.2,
         [&](const Seen& s) {
             EXPECT_TRUE(Near(s.firstWorld, ENEMY));
             EXPECT_NEAR(s.firstAngle, aimTheirs, 0.01f);
             EXPECT_TRUE(Near(s.firstScale, {2, 2, 2}));
         }},
        // Pointed 135 degrees past the aim, every step placed by direction.
        {AnimationType::PoisonSting, true, all, 0.9,
         [&](const Seen& s) {
             EXPECT_TRUE(Near(s.firstLocal, {0.5f, 0, 0}));
             EXPECT_NEAR(s.firstAngle, aimMine + 135.0f, 0.01f);
             EXPECT_LT(std::abs(s.endOfStepOne.x - (ENEMY - ME).x), 0.1f) << "travels in step 1";
             EXPECT_TRUE(Near(s.lastLocal, {0, 0, 0})) << "step 2 starts at its own place";
         }},
        {AnimationType::PoisonSting, false, all, 0.9,
         [&](const Seen& s) {
             EXPECT_TRUE(Near(s.firstLocal, {-0.5f, 0, 0}));
             EXPECT_NEAR(s.firstAngle, std::fmod(aimTheirs + 135.0f, 360.0f), 0.01f);
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(static_cast<int>(row.type)) + (row.attack ? " mine" : " theirs"));
        engine::AudioLog::Clear();
        Seen seen;
        bool first = true;
        const double ended =
            Play(_controller->PlayAttackAnimation(Data(row.type), row.attack), [&](double t) {
                engine::GameObject* effect = Effect();
                if (!effect) return;
                if (first) {
                    first = false;
                    seen.parent = effect->parent();
                    seen.firstWorld = effect->transform().position();
                    seen.firstLocal = effect->transform().localPosition();
                    seen.firstScale = effect->transform().localScale();
                    seen.firstAngle = ZAngle(effect->transform().rotation());
                }
                seen.lastLocal = effect->transform().localPosition();
                if (t <= 0.48 + 1e-9) seen.endOfStepOne = seen.lastLocal;
            });
        EXPECT_FALSE(first) << "an effect was shown";
        EXPECT_EQ(Sounds(), row.sounds);
        EXPECT_NEAR(ended, row.endsAt, 0.06);
        row.check(seen);
        engine().RunFrames(2);
        EXPECT_EQ(Effect(), nullptr) << "no effect outlives its strategy";
    }
}

TEST_F(AttackAnimationTest, AnEffectThatNeverEndsItselfIsBoundByItsClip) {
    // A template whose clip never calls back: the wait ends at the clip length plus the grace.
    engine::Templates::Register("Silent", [](engine::GameObject& holder) -> engine::GameObject& {
        auto& root = engine::GameObject::Create("Silent", &holder);
        root.AddComponent<AttackAnimation>();
        return root;
    });
    const double ended = Play(_controller->PlayAttackAnimation(Data(AnimationType::Laser, "Silent"), true));
    EXPECT_NEAR(ended, AnimationStrategyBase::END_GRACE_SECONDS, 0.05);
    engine().RunFrame();
    EXPECT_EQ(Effect(), nullptr);

    // Nothing to play: no strategy for None, no steps, no template. Each ends at once.
    AttackData noSteps = Data(AnimationType::Laser);
    noSteps.Steps.clear();
    for (const AttackData& data :
         {Data(AnimationType::None), noSteps, Data(AnimationType::Laser, "missing")}) {
        EXPECT_LT(Play(_controller->PlayAttackAnimation(data, true)), 0.03);
        EXPECT_EQ(Effect(), nullptr);
    }
}

TEST_F(AttackAnimationTest, ASingleStepPulseEndsWithItsStepAndItsEffectEndsItself) {
    AttackData data = Data(AnimationType::ElectricPulse);
    data.Steps.resize(1);
    const double ended = Play(_controller->PlayAttackAnimation(data, true));
    EXPECT_NEAR(ended, 0.2, 0.03) << "the step's duration, not the effect's end";
    engine::GameObject* effect = Effect();
    ASSERT_NE(effect, nullptr) << "the effect goes on after the routine";
    int finished = 0;
    effect->GetComponent<AttackAnimation>()->OnAnimationFinished.Subscribe([&] { ++finished; });
    engine::Ref<engine::GameObject> held(effect);
    engine().RunFor(CLIP - 0.2 - 0.1);
    EXPECT_TRUE(held) << "alive until its clip ends";
    engine().RunFor(0.2);
    EXPECT_FALSE(held);
    EXPECT_EQ(finished, 1) << "its own clip ended it";

    // An effect whose clip never calls back still goes, within the bound of a wait for its end.
    engine::Templates::Register("Silent", [](engine::GameObject& holder) -> engine::GameObject& {
        auto& root = engine::GameObject::Create("Silent", &holder);
        root.AddComponent<AttackAnimation>();
        return root;
    });
    data.AnimationTemplate = "Silent";
    Play(_controller->PlayAttackAnimation(data, true));
    engine::Ref<engine::GameObject> silent(Effect());
    ASSERT_TRUE(silent);
    engine().RunFor(AnimationStrategyBase::END_GRACE_SECONDS + 0.1);
    EXPECT_FALSE(silent);
}

TEST_F(AttackAnimationTest, AChainOfClipsIsWaitedForToItsEnd) {
    // "Attack" (0.8 s) runs on into "Fade" (0.8 s), whose end destroys the effect: 1.6 s, longer
    // than its longest clip and the grace together.
    auto controller = engine::AnimatorController::Parse(
        R"({"defaultState":"Idle","parameters":[{"name":"Attack","type":"trigger"}],)"
        R"("states":[{"name":"Idle","length":0.1,"loop":true},{"name":"Attack","length":0.8},)"
        R"({"name":"Fade","length":0.8,"events":[{"time":0.8,"name":"DestroySelf"}]}],)"
        R"("transitions":[{"from":"Idle","to":"Attack","conditions":[{"param":"Attack"}]},)"
        R"({"from":"Attack","to":"Fade","exitTime":1.0}]})");
    engine::Templates::Register("Chain", [controller](engine::GameObject& holder) -> engine::GameObject& {
        auto& root = engine::GameObject::Create("Chain", &holder);
        auto& animator = root.AddComponent<engine::Animator>();
        animator.SetController(controller);
        root.AddComponent<AttackAnimation>().SetAnimator(&animator);
        return root;
    });
    int finished = 0;
    const double ended = Play(_controller->PlayAttackAnimation(Data(AnimationType::Laser, "Chain"), true),
                              [&](double) {
                                  if (engine::GameObject* effect = Effect(); effect && finished == 0) {
                                      finished = -1;
                                      effect->GetComponent<AttackAnimation>()->OnAnimationFinished.Subscribe(
                                          [&] { finished = 1; });
                                  }
                              });
    EXPECT_NEAR(ended, 1.6, 0.06);
    EXPECT_EQ(finished, 1) << "ended by its own clip, not cut";
}

class AttackSequenceTest : public AttackAnimationTest {
protected:
    AttackSequenceTest() {
        AlienAttackAnimations yomamma;
        yomamma.AlienName = "yomamma";
        AttackData strike = Data(AnimationType::PlasmaShot);  // 0.2 s, then destroyed
        strike.Steps.resize(1);
        AttackData shield = Data(AnimationType::PlasmaShot);
        shield.Steps = {Step(0.1f, SoundType::SFXDefense, {0, 0, 0}, {0, 0, 0})};
        AlienAttackAnimations::AlienAttackData first{strike, Sprite{"yo_front"}, Sprite{"yo_back"}};
        AlienAttackAnimations::AlienAttackData second{strike, Sprite{"yo_front"}, std::nullopt};
        yomamma.AlienAttacks = {{"first", first}, {"second", second}, {"defense", {shield, {}, {}}}};
        AlienAttackAnimations grunt = yomamma;
        grunt.AlienName = "grunt";
        grunt.AlienAttacks.pop_back();  // no shield of its own
        _controller->SetAnimations({yomamma, grunt});
        AttackData overlay = Data(AnimationType::PlasmaShot);
        overlay.Steps = {Step(0.1f, SoundType::SFXEggLightning, {0, 0, 0}, {0, 0, 0})};
        _controller->SetTypeAnimations({{AttackType::Electric, overlay}});

        SignInAs("alice");
        _match =
            Document(R"({"name_challenger":"alice","alient_challenger":"yomamma","alien_opponent":"grunt"})");
        _match->AlienChallengerData = std::make_shared<OwnedAlien>();
        _match->AlienChallengerData->FirstAttackType = AttackType::Electric;
        _match->AlienOpponentData = std::make_shared<OwnedAlien>();
    }
    std::shared_ptr<MatchData> _match;
};

TEST_F(AttackSequenceTest, AnAttackOnADefendedAlienPlaysEveryStepInOrder) {
    struct Sample {
        double t;
        std::string attackerSprite;
        float targetX;
        float targetAlpha;
    };
    std::vector<Sample> samples;
    // yomamma (mine) attacks with "first" (Electric); the opponent defended.
    const double ended =
        Play(_controller->PlayAnimation("yomamma", "first", true, false, true, _match), [&](double t) {
            samples.push_back({t, _me->sprite(), _enemy->transform().localPosition().x, _enemy->alpha()});
        });
    // Shield 0.1, shake 0.3, effect 0.2, overlay 0.1, target shake 0.3, 0.1 s then flicker 0.4.
    EXPECT_EQ(Sounds(), (std::vector<std::pair<std::string, double>>{
                            {"SFXDefense", 0}, {"SFXBeamAttack", 0.4}, {"SFXEggLightning", 0.6}}));
    EXPECT_NEAR(ended, 1.5, 0.1);
    ASSERT_FALSE(samples.empty());
    EXPECT_EQ(samples.front().attackerSprite, "yo_back") << "the local alien attacks: its back view";
    const auto during = [&](double from, double to, auto pred) {
        return std::any_of(samples.begin(), samples.end(),
                           [&](const Sample& s) { return s.t > from && s.t < to && pred(s); });
    };
    EXPECT_TRUE(during(0.7, 1.0, [](const Sample& s) { return s.targetX < ENEMY.x - 0.2f; }))
        << "the target shakes";
    EXPECT_FALSE(during(0.0, 0.7, [](const Sample& s) { return s.targetX != ENEMY.x; })) << "not before";
    EXPECT_TRUE(during(1.1, 1.5, [](const Sample& s) { return s.targetAlpha < 0.5f; })) << "then flickers";
    // Reset: base pictures, opaque, at home.
    EXPECT_EQ(_me->sprite(), "me_base");
    EXPECT_EQ(_enemy->alpha(), 1.0f);
    EXPECT_TRUE(Near(_enemy->transform().localPosition(), ENEMY));
}

TEST_F(AttackSequenceTest, WhatIsMissingIsSkippedAndNothingLeftStalls) {
    struct Row {
        std::string alien, attack;
        bool mine, challengerDefended, opponentDefended;
        std::vector<std::string> sounds;
        double endsAt;
    };
    const std::vector<Row> rows = {
        // The other alien's attack on my defended alien: grunt's table has no shield: skipped.
        {"grunt", "first", false, true, false, {"SFXBeamAttack"}, 1.4},
        // "defense" of the other side plays nothing; mine plays the shield only.
        {"yomamma", "defense", false, false, false, {}, 0},
        {"yomamma", "defense", true, false, false, {"SFXDefense"}, 0.1},
        // No table, no entry.
        {"nobody", "first", true, false, false, {}, 0},
        {"yomamma", "tail", true, false, false, {}, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.alien + " " + row.attack);
        engine::AudioLog::Clear();
        const double ended = Play(_controller->PlayAnimation(
            row.alien, row.attack, row.mine, row.challengerDefended, row.opponentDefended, _match));
        std::vector<std::string> sounds;
        for (const auto& [clip, t] : Sounds()) sounds.push_back(clip);
        EXPECT_EQ(sounds, row.sounds);
        EXPECT_NEAR(ended, row.endsAt, 0.1);
    }
    // Only one of the two alternative pictures: the attacker's picture stays.
    const double ended = Play(_controller->PlayAnimation("yomamma", "second", true, false, false, _match),
                              [&](double) { EXPECT_EQ(_me->sprite(), "me_base"); });
    EXPECT_GT(ended, 1.0);
    // A destroyed target plays nothing.
    engine::Object::DestroyImmediate(&_enemy->gameObject());
    EXPECT_LT(Play(_controller->PlayAnimation("yomamma", "first", true, false, false, _match)), 0.03);
}

TEST_F(AttackSequenceTest, AStoppedSequenceLeavesEveryAlienAtItsPlace) {
    auto handle = _controller->StartAnimation("yomamma", "first", true, false, false, _match);
    ASSERT_TRUE(handle.IsRunning());
    engine().RunFor(0.15);  // the attacker shakes
    EXPECT_NE(_me->transform().localPosition().x, ME.x);
    _controller->StopAnimations();
    EXPECT_FALSE(handle.IsRunning());
    EXPECT_TRUE(Near(_me->transform().localPosition(), ME));
    EXPECT_EQ(_me->sprite(), "me_base");
    engine().RunFor(2.0);
    EXPECT_TRUE(Near(_me->transform().localPosition(), ME)) << "no tween went on";

    // Stopped while the effect flies: the effect goes, nothing completes on it.
    handle = _controller->StartAnimation("yomamma", "first", true, false, false, _match);
    engine().RunFor(0.4);
    ASSERT_NE(Effect(), nullptr);
    _controller->StopAnimations();
    engine().RunFrame();
    EXPECT_EQ(Effect(), nullptr);
    EXPECT_EQ(engine::Tween::ActiveCount(), 0);

    // The scene going ends the sequence with it.
    handle = _controller->StartAnimation("yomamma", "first", true, false, false, _match);
    engine().RunFor(0.4);
    engine::Object::Destroy(&_controller->gameObject());
    engine().RunFor(2.0);
    EXPECT_FALSE(handle.IsRunning());
    EXPECT_EQ(engine::Tween::ActiveCount(), 0);
}

}  // namespace
}  // namespace vxc::testing
