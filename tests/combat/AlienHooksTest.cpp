// The designers' hooks: an alien's own animator with its clip events, the tutorial's chargeable
// event, and how a tutorial action finds a widget of the loaded scenes.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "combat/AlienAnimation.h"
#include "combat/TutorialAction.h"
#include "combat/TutorialEvents.h"
#include "combat/TutorialPlayer.h"
#include "engine/GameObject.h"
#include "engine/ui/Animator.h"
#include "engine/ui/AnimatorController.h"
#include "engine/ui/Button.h"
#include "tests/support/EngineFixture.h"

namespace vxc {
namespace {

// Checks two small hooks on the fixture's simulated frames. In the first test a trigger goes in
// through AlienAnimation, moves the Animator from Idle to Attack, and the clip's named events come
// back out as the hook's own events. In the second a tutorial action looks up a Button among the
// created objects, and a static tutorial event is raised with and without a listener.
class AlienHooksTest : public testing::EngineFixture {};

TEST_F(AlienHooksTest, AnAliensClipEventsRaiseItsEventsAndATriggerPlaysItsClip) {
    // "Attack" raises PreAttackFinished at 0.2 s and PostAttackFinished at its end, 0.4 s.
    auto controller = engine::AnimatorController::Parse(
        R"({"defaultState":"Idle","parameters":[{"name":"Attack","type":"trigger"}],)"
        R"("states":[{"name":"Idle","length":1.0,"loop":true},)"
        R"({"name":"Attack","length":0.4,"events":[{"time":0.2,"name":"PreAttackFinished"},)"
        R"({"time":0.4,"name":"PostAttackFinished"}]}],)"
        R"("transitions":[{"from":"Idle","to":"Attack","conditions":[{"param":"Attack"}]},)"
        R"({"from":"Attack","to":"Idle","exitTime":1.0}]})");
    auto& alien = engine::GameObject::Create("Alien");
    auto& animator = alien.AddComponent<engine::Animator>();
    animator.SetController(controller);
    auto& hooks = alien.AddComponent<AlienAnimation>();
    hooks.SetAnimator(&animator);
    std::vector<std::string> heard;
    engine::Subscription pre(hooks.OnPreAttackFinished, [&] { heard.push_back("pre"); });
    engine::Subscription post(hooks.OnPostAttackFinished, [&] { heard.push_back("post"); });
    engine().RunFrame();
    // Idle has no events of its own, and 0.5 s is longer than the whole 0.4 s Attack clip, so a
    // clip that started without its trigger would already have been heard here.
    engine().RunFor(0.5);
    EXPECT_TRUE(heard.empty()) << "nothing plays without the trigger";

    hooks.PlayAnimation("Attack");
    // 0.3 s falls between the two events at 0.2 s and 0.4 s. The next 0.2 s brings the total to
    // 0.5 s, past the clip's end, which leaves 0.1 s of margin around each check.
    engine().RunFor(0.3);
    EXPECT_EQ(heard, std::vector<std::string>{"pre"});
    engine().RunFor(0.2);
    EXPECT_EQ(heard, (std::vector<std::string>{"pre", "post"}));

    // Without an animator a trigger does nothing.
    engine::GameObject::Create("Bare").AddComponent<AlienAnimation>().PlayAnimation("Attack");
}

// The overrides do nothing because the test calls only the inherited GetComponentReference.
class ProbeAction : public TutorialAction {
public:
    void StartAction() override {}
    void Exit() override {}
    engine::Routine Skip() override { return OneFrame(); }
};

TEST_F(AlienHooksTest, TheTutorialFindsItsWidgetsAndRaisesTheChargeableEvent) {
    auto& overlay = engine::GameObject::Create("Overlay");
    auto& action = overlay.AddComponent<ProbeAction>();
    EXPECT_EQ(action.GetComponentReference<engine::Button>(), nullptr);
    // Created before Shown and then deactivated, so a lookup that went by creation order alone
    // would return this button instead.
    auto& hidden = engine::GameObject::Create("Hidden");
    hidden.AddComponent<engine::Button>();
    hidden.SetActive(false);
    auto& shown = engine::GameObject::Create("Shown").AddComponent<engine::Button>();
    EXPECT_EQ(action.GetComponentReference<engine::Button>(), &shown) << "the first active one";

    int ready = 0;
    {
        // The inner scope ends this subscription before the second raise, so the count stays at 1;
        // a listener that outlived its Subscription would make it 2.
        engine::Subscription listen(TutorialEvents::OnChargeableReady, [&] { ++ready; });
        TutorialEvents::OnChargeableReadyInvoke();
    }
    TutorialEvents::OnChargeableReadyInvoke();
    EXPECT_EQ(ready, 1);
}

}  // namespace
}  // namespace vxc
