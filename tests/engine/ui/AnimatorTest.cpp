/*
 * Drives an Animator frame by frame through a small state machine described in JSON, and checks
 * its states, parameters and clip events. The fixture puts the animator and an event probe on the
 * same object, so events raised by the clips land in the probe stamped with their frame number.
 * Tests set parameters between frames and look at the state after the next one. The expected frame
 * numbers follow from steps of 0.02 s. A separate test feeds faulty descriptions to the parser.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/ui/Animator.h"
#include "tests/engine/ui/UiFixture.h"

namespace vxc::engine {
namespace {

// Attack lists its later event first on purpose, so that the parser has to sort them by time.
// Conditions without a mode suit a trigger such as Attack, while the int and bool conditions name
// theirs.
constexpr const char* ALIEN = R"({
  "defaultState": "Idle",
  "parameters": [ {"name": "Attack", "type": "trigger"}, {"name": "Dead", "type": "bool"},
                  {"name": "Hits", "type": "int"}, {"name": "Speed", "type": "float", "default": 1.5} ],
  "states": [
    {"name": "Idle", "length": 1.0, "loop": true, "events": [ {"time": 0, "name": "Breathe"} ]},
    {"name": "Attack", "length": 0.8, "events": [ {"time": 0.8, "name": "End"}, {"time": 0.4, "name": "Hit"} ]},
    {"name": "Hurt", "length": 0.2},
    {"name": "Dead", "length": 0.5}
  ],
  "transitions": [
    {"from": "Idle", "to": "Attack", "conditions": [ {"param": "Attack"} ]},
    {"from": "Attack", "to": "Idle", "exitTime": 1.0},
    {"from": "Idle", "to": "Hurt", "conditions": [ {"param": "Hits", "mode": "greater", "threshold": 2} ]},
    {"from": "*", "to": "Dead", "conditions": [ {"param": "Dead", "mode": "if"} ]}
  ]
})";

// Receives the clip events sent to its object, with the frame they came in.
class EventProbe : public Component, public IAnimationEventReceiver {
public:
    std::vector<std::string> seen;
    void OnAnimationEvent(const std::string& name) override {
        // The frame number is part of the text, so one comparison checks both the event and its
        // timing, as in "Hit@22".
        seen.push_back(name + "@" + std::to_string(Time::frameCount()));
    }
};

class AnimatorTest : public UiFixture {
protected:
    AnimatorTest() {
        GameObject& alien = Make("Alien");
        animator = &alien.AddComponent<Animator>();
        animator->SetController(AnimatorController::Parse(ALIEN));
        probe = &alien.AddComponent<EventProbe>();
    }
    Animator* animator;
    EventProbe* probe;
};

TEST_F(AnimatorTest, ATriggerStartsTheAttackWhoseEventsComeAtTheirTimes) {
    EXPECT_EQ(animator->CurrentStateName(), "Idle");
    engine().RunFrames(1);
    // An event at time 0 belongs to the first stretch played, so it comes in frame 1 and not at
    // the moment the controller is set.
    EXPECT_EQ(probe->seen, (std::vector<std::string>{"Breathe@1"}));

    animator->SetTrigger("Attack");
    EXPECT_TRUE(animator->GetTrigger("Attack"));
    // Frame 2 takes the transition and uses up the trigger, but the new clip has not advanced yet.
    engine().RunFrames(1);
    EXPECT_EQ(animator->CurrentStateName(), "Attack");
    EXPECT_FALSE(animator->GetTrigger("Attack"));  // consumed

    // Attack plays from frame 3: 0.4 s in is frame 22, its end (0.8 s) frame 42.
    engine().RunFrames(19);
    // After 21 frames Attack has played 19 steps, or 0.38 s, so the only event so far is the one
    // from Idle.
    EXPECT_EQ(probe->seen.size(), 1u);
    engine().RunFrames(1);
    EXPECT_EQ(probe->seen.back(), "Hit@22");
    // 0.4 s of a 0.8 s clip.
    EXPECT_FLOAT_EQ(animator->NormalizedTime(), 0.5f);
    engine().RunFrames(20);
    EXPECT_EQ(probe->seen.back(), "End@42");
    // The event at the very end of the clip is still raised in the frame that leaves the state.
    EXPECT_EQ(animator->CurrentStateName(), "Idle");  // exit time reached
    engine().RunFrames(1);
    // Coming back to Idle starts its clip afresh, so the event at time 0 is raised again one frame
    // after the transition.
    EXPECT_EQ(probe->seen.back(), "Breathe@43");
}

TEST_F(AnimatorTest, ALoopingClipRaisesItsEventsEveryRound) {
    std::vector<std::string> viaEvent;
    animator->onAnimationEvent.Subscribe([&](const std::string& name) { viaEvent.push_back(name); });
    engine().RunFrames(101);  // rounds begin at 0 s (frame 1 plays 0..0.02), 1 s and 2 s
    // Frame 50 ends exactly at 1.0 s, which already counts as the start of the next round, so the
    // event comes there and not in frame 51.
    EXPECT_EQ(probe->seen, (std::vector<std::string>{"Breathe@1", "Breathe@50", "Breathe@100"}));
    EXPECT_EQ(viaEvent.size(), 3u);
    // Normalized time keeps the finished rounds (101 * 0.02 s over a 1 s clip), whereas the state
    // time below wraps to the position within the round.
    EXPECT_FLOAT_EQ(animator->NormalizedTime(), 2.02f);
    EXPECT_FLOAT_EQ(animator->StateTime(), 0.02f);
}

TEST_F(AnimatorTest, ParametersDriveTransitionsAndAnyStateWins) {
    animator->SetInteger("Hits", 2);
    engine().RunFrames(2);
    // "greater" is strict: 2 against a threshold of 2 does not hold, 3 does.
    EXPECT_EQ(animator->CurrentStateName(), "Idle");
    animator->SetInteger("Hits", 3);
    engine().RunFrames(1);
    EXPECT_EQ(animator->CurrentStateName(), "Hurt");
    EXPECT_EQ(animator->GetFloat("Speed"), 1.5f);  // its default

    // Hurt has no transition of its own, and the one to Attack starts from Idle. Going back to
    // Idle makes both transitions possible in the same frame.
    animator->Play("Idle");
    animator->SetBool("Dead", true);
    animator->SetTrigger("Attack");  // both hold: the any-state transition goes first
    engine().RunFrames(1);
    EXPECT_EQ(animator->CurrentStateName(), "Dead");
    EXPECT_TRUE(animator->GetTrigger("Attack"));  // not used, so still set
    // The Dead bool stays true, so the any-state condition goes on holding in these frames while
    // its target is already the current state.
    engine().RunFrames(5);
    EXPECT_EQ(animator->CurrentStateName(), "Dead");  // never re-enters itself
    animator->ResetTrigger("Attack");
    EXPECT_FALSE(animator->GetTrigger("Attack"));
}

TEST_F(AnimatorTest, UnknownParametersAndStatesAreRefusedByName) {
    LogCapture log;
    animator->SetTrigger("Jump");
    animator->SetBool("Attack", true);  // a trigger, not a bool
    EXPECT_FALSE(animator->Play("Fly"));
    EXPECT_TRUE(
        log.Contains(LogLevel::Warning, "[Animator] SetTrigger: no trigger parameter \"Jump\" on Alien"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "[Animator] SetBool: no bool parameter \"Attack\""));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "[Animator] Play: no state \"Fly\""));
    // The refused SetBool must leave the trigger of the same name untouched.
    EXPECT_FALSE(animator->GetTrigger("Attack"));
    EXPECT_EQ(animator->CurrentStateName(), "Idle");
}

TEST_F(AnimatorTest, ADisabledAnimatorStandsStill) {
    engine().RunFrames(1);
    animator->SetEnabled(false);
    animator->SetTrigger("Attack");
    engine().RunFrames(10);
    EXPECT_EQ(animator->CurrentStateName(), "Idle");
    // The clip keeps the 0.02 s from the one frame before disabling; the ten frames after it add
    // nothing, and the pending trigger starts no transition.
    EXPECT_FLOAT_EQ(animator->StateTime(), 0.02f);
}

TEST(AnimatorControllerTest, FaultyDescriptionsAreRefusedWithTheReason) {
    struct Case {
        const char* json;
        const char* reason;
    };
    // Each reason is a fragment of the expected message, so the text around it may change freely.
    // The int condition without a mode is refused because the default mode does not fit an int.
    const std::vector<Case> cases = {
        {"not json", "not a JSON object"},
        {R"({"states": []})", "no states"},
        {R"({"states": [{"name": "A", "length": -1}]})", "negative length"},
        {R"({"states": [{"name": "A", "length": 1, "events": [{"time": 2, "name": "E"}]}]})",
         "outside the clip"},
        {R"({"defaultState": "B", "states": [{"name": "A"}]})", "unknown default state \"B\""},
        {R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "B", "exitTime": 1}]})",
         "unknown state \"B\""},
        {R"({"states": [{"name": "A"}, {"name": "B"}], "transitions": [{"from": "A", "to": "B"}]})",
         "needs conditions or an exit time"},
        {R"({"states": [{"name": "A"}, {"name": "B"}],
             "transitions": [{"from": "A", "to": "B", "conditions": [{"param": "X"}]}]})",
         "unknown parameter \"X\""},
        {R"({"parameters": [{"name": "N", "type": "int"}], "states": [{"name": "A"}, {"name": "B"}],
             "transitions": [{"from": "A", "to": "B", "conditions": [{"param": "N"}]}]})",
         "does not fit"},
        {R"({"parameters": [{"name": "N", "type": "vector"}], "states": [{"name": "A"}]})", "unknown type"},
        {R"({"states": [{"name": "A"}, {"name": "A"}]})", "declared twice"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        try {
            AnimatorController::Parse(c.json);
            // Records the failure without leaving the loop, so the remaining cases still run; the
            // trace names the JSON at hand.
            ADD_FAILURE() << "accepted";
        } catch (const std::invalid_argument& error) {
            EXPECT_NE(std::string(error.what()).find(c.reason), std::string::npos) << error.what();
        }
    }
    auto controller = AnimatorController::Parse(ALIEN);
    EXPECT_EQ(controller->FindState("Attack")->events.front().name, "Hit");  // sorted by time
    // A file that cannot be read is reported with the same exception type as a faulty description.
    EXPECT_THROW(AnimatorController::Load("/nonexistent/animator.json"), std::invalid_argument);
}

}  // namespace
}  // namespace vxc::engine
