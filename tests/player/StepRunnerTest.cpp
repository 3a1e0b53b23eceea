/*
 * Plays short scripts against a small canvas of real widgets and checks both what the widgets then
 * hold and what was printed on the way. Play turns script text into steps and hands them to the
 * fixture's one runner. The runner advances engine frames itself while a step waits, so a delayed
 * reveal comes due inside the Play call. Widgets, press count and printed output carry over from
 * one Play to the next within a test, so later expectations build on earlier scripts.
 */
#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Input.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "player/ConsoleInput.h"
#include "player/ScriptParser.h"
#include "player/StepRunner.h"
#include "tests/support/EngineFixture.h"

namespace vxc::player {
namespace {

using engine::Button;
using engine::GameObject;
using engine::Text;

// Shows its target a set time after Show(), as a server reply would.
class ShowLater : public engine::Component {
public:
    void Awake() override {
        // The name must match the one given to Invoke in Show. The target is read when the reveal
        // runs, not here, so it may be set or changed after Awake.
        RegisterInvocable("Reveal", [this] { target->SetActive(true); });
    }
    void Show(double seconds) { Invoke("Reveal", seconds); }
    // Borrowed, and dereferenced without a check, so it must be set before a reveal comes due.
    GameObject* target = nullptr;
};

// Canvas
//   Email    InputField
//   Region   Dropdown (3 options)
//   Send     Button: shows Result 1.5 s later, and counts presses in Count
//   Count    Text "0"
//   Result   Text "Signed in", hidden
class StepRunnerTest : public testing::EngineFixture {
protected:
    StepRunnerTest() {
        canvas = &GameObject::Create("Canvas", nullptr, true);
        email = &GameObject::Create("Email", canvas, true).AddComponent<engine::InputField>();
        auto& region = GameObject::Create("Region", canvas, true).AddComponent<engine::Dropdown>();
        region.SetOptions({"Europe", "Asia", "America"});
        later = &canvas->AddComponent<ShowLater>();
        auto& send = GameObject::Create("Send", canvas, true).AddComponent<Button>();
        count = &GameObject::Create("Count", canvas, true).AddComponent<Text>();
        count->SetText("0");
        // Count mirrors the presses on screen, so printed screens also tell how many presses came
        // before them.
        send.onClick.Subscribe([this] {
            ++presses;
            count->SetText(std::to_string(presses));
            later->Show(1.5);
        });
        auto& result = GameObject::Create("Result", canvas, true);
        result.AddComponent<Text>().SetText("Signed in");
        result.SetActive(false);
        // The handler above reads this only on a press, so setting it after subscribing is early
        // enough.
        later->target = &result;
        runner.SetFrameWait(std::chrono::milliseconds(0));
    }

    // A parse error fails the test through EXPECT but does not stop the run, so a false result
    // stands for a failed step only when the error is empty.
    bool Play(const std::string& script) {
        std::string error;
        auto steps = ScriptParser::Parse(script, error);
        EXPECT_EQ(error, "");
        return runner.Run(steps);
    }

    // Declared before runner, which is built on it and prints into it; members are built in this
    // order and destroyed in reverse.
    std::ostringstream out;
    StepRunner runner{out};
    GameObject* canvas = nullptr;
    engine::InputField* email = nullptr;
    ShowLater* later = nullptr;
    Text* count = nullptr;
    int presses = 0;
};

TEST_F(StepRunnerTest, PlaysAScriptThroughTheWidgetsAndPrintsEachScreen) {
    runner.SetVariable("email", "new@player.test");
    ASSERT_TRUE(
        Play("type Canvas/Email \"{email}\"\n"
             "choose Canvas/Region 2\n"
             "press Canvas/Send\n"
             "wait text \"Signed in\" 5\n"
             "wait screen Canvas/Result\n"));
    // The field holds the value of the variable, while the echoed step below keeps the placeholder
    // as the script wrote it.
    EXPECT_EQ(email->text(), "new@player.test");
    EXPECT_EQ(presses, 1);
    const std::string printed = out.str();
    EXPECT_NE(printed.find("> type Canvas/Email \"{email}\"\n"), std::string::npos) << printed;
    // The choice counts from zero: 0 is Europe, 1 is Asia, 2 is America.
    EXPECT_NE(printed.find("Dropdown \"America\""), std::string::npos) << printed;
    EXPECT_NE(printed.find("> wait text \"Signed in\" 5\n"), std::string::npos) << printed;
}

// Counts the frames in which the screen was touched.
class TouchCounter : public engine::Component {
public:
    void Update() override {
        if (engine::Input::GetMouseButtonDown(0)) ++touches;
    }
    int touches = 0;
};

TEST_F(StepRunnerTest, ATapTouchesTheScreenOnceWhereNoWidgetIsNamed) {
    // The counter sits outside the canvas and has no widget, so it sees the tap only by polling
    // the input each frame.
    auto& counter = GameObject::Create("Touches").AddComponent<TouchCounter>();
    ASSERT_TRUE(Play("tap\ndump\n"));
    EXPECT_EQ(counter.touches, 1);
    EXPECT_EQ(presses, 0) << "no widget was pressed";
    EXPECT_NE(out.str().find("> tap\n"), std::string::npos) << out.str();
}

TEST_F(StepRunnerTest, AWaitThatTimesOutFailsAndShowsTheScreen) {
    // The reveal comes 1.5 s after the press, so a bound of 1 s runs out first. A fourth step that
    // still ran would bring the presses to 2.
    EXPECT_FALSE(Play("dump\npress Canvas/Send\nwait text \"Signed in\" 1\npress Canvas/Send\n"));
    EXPECT_EQ(presses, 1);  // nothing after the failed step ran
    EXPECT_NE(out.str().find(
                  "> wait text \"Signed in\" 1: FAILED (line 3): not shown within 1 s; the screen shows:\n"),
              std::string::npos)
        << out.str();
    // Count reads 0 until the press, so a 1 can only come from a screen printed afterwards.
    EXPECT_NE(out.str().find("Text \"1\""), std::string::npos);
}

TEST_F(StepRunnerTest, AWaitForSomethingGoneHoldsOnlyWhileItIsNotShown) {
    // Result starts hidden, so the first wait holds at once. The press then shows it, and nothing
    // hides it again, so the same wait in the next script runs out its 1 s.
    EXPECT_TRUE(Play("wait gone Canvas/Result 1\npress Canvas/Send\nwait screen Canvas/Result 5\n"));
    EXPECT_FALSE(Play("wait gone Canvas/Result 1\n"));
    EXPECT_NE(out.str().find("> wait gone Canvas/Result 1: FAILED"), std::string::npos) << out.str();
}

TEST_F(StepRunnerTest, AnActionWaitsForItsWidgetWithinItsBound) {
    // A hidden field is typed into once it shows, 1.5 s later.
    email->gameObject().SetActive(false);
    // The reveal now shows the field instead of Result; 1.5 s lies within the 3 s bound of the
    // step.
    later->target = &email->gameObject();
    later->Show(1.5);
    EXPECT_TRUE(Play("type Canvas/Email \"x\" 3\n"));
    EXPECT_EQ(email->text(), "x");
    // A text is no button, so pressing it never acts: the bound ends the step.
    EXPECT_FALSE(Play("press Canvas/Count 2\n"));
    EXPECT_NE(out.str().find("\"Canvas/Count\" could not be operated within 2 s"), std::string::npos)
        << out.str();
}

TEST_F(StepRunnerTest, OptionalStepsAreSkippedAndRepeatsStopWhenTheirConditionHolds) {
    ASSERT_TRUE(
        Play("try press Canvas/Missing 1\n"
             "repeat 5 until text \"Signed in\"\n"
             "  press Canvas/Send\n"
             "  try wait text \"never\" 0.5\n"
             "end\n"));
    // 1.5 s to the reveal, about 0.5 s a round: the loop ends after a few presses, not five.
    EXPECT_GE(presses, 3);
    // Rounds start near 0, 0.5 and 1.0 s after the first press. The reveal falls near the end of
    // the third, so frame timing decides between 3 and 4 presses.
    EXPECT_LT(presses, 5);
    // A press is echoed without its bound, here 1, whereas a wait is echoed with it.
    EXPECT_NE(out.str().find("> try press Canvas/Missing: skipped"), std::string::npos);
    EXPECT_NE(out.str().find("done after"), std::string::npos);

    // The dump succeeds in both rounds, but running out of rounds with the condition unmet fails
    // the repeat itself.
    EXPECT_FALSE(Play("repeat 2 until screen Canvas/Nothing\n  dump\nend\n"));
    EXPECT_NE(out.str().find("still not there after 2 rounds"), std::string::npos);
}

TEST_F(StepRunnerTest, PlaceholdersComeFromVariablesThenTheResolver) {
    int asked = 0;
    // The lambda holds a local by reference while the runner is a fixture member, so no step may
    // run after this test body ends.
    runner.SetResolver([&](const std::string& name) -> std::optional<std::string> {
        ++asked;
        if (name == "code") return "123456";
        return std::nullopt;
    });
    EXPECT_TRUE(Play("type Canvas/Email \"{code}\"\n"));
    EXPECT_EQ(email->text(), "123456");
    // One placeholder asks once, not once per frame.
    EXPECT_EQ(asked, 1);
    EXPECT_FALSE(Play("type Canvas/Email \"{username}\"\n"));
    EXPECT_NE(out.str().find("no value for {username}"), std::string::npos);
}

TEST_F(StepRunnerTest, TypeReplacesTheFieldsText) {
    // The old text differs from the typed one, so appending instead of replacing would show.
    email->SetText("typo@player.tset");
    ASSERT_TRUE(Play("type Canvas/Email \"new@player.test\"\n"));
    EXPECT_EQ(email->text(), "new@player.test");
    // Typing nothing empties the field.
    ASSERT_TRUE(Play("type Canvas/Email \"\"\n"));
    EXPECT_EQ(email->text(), "");
    // A field that cannot be operated keeps its text: the step waits, then fails.
    email->SetText("kept");
    email->SetInteractable(false);
    EXPECT_FALSE(Play("type Canvas/Email \"other\" 1\n"));
    // The old text must not be cleared before the field is known to be operable.
    EXPECT_EQ(email->text(), "kept");
}

// Two panels that both hold an OkButton; only the first holds a Note.
//   Canvas/First/OkButton, Canvas/First/Note, Canvas/Second/OkButton, Canvas/Hidden/Note (inactive)
TEST_F(StepRunnerTest, AStepNamesAnObjectByTheEndOfItsPathWhenThatNamesOnlyOne) {
    int firstPresses = 0;
    int secondPresses = 0;
    auto& first = GameObject::Create("First", canvas, true);
    GameObject::Create("OkButton", &first, true).AddComponent<Button>().onClick.Subscribe([&] { ++firstPresses; });
    GameObject::Create("Note", &first, true).AddComponent<Text>().SetText("first note");
    auto& second = GameObject::Create("Second", canvas, true);
    GameObject::Create("OkButton", &second, true).AddComponent<Button>().onClick.Subscribe([&] { ++secondPresses; });
    auto& hidden = GameObject::Create("Hidden", canvas, true);
    GameObject::Create("Note", &hidden, true).AddComponent<Text>().SetText("hidden note");
    // Were inactive objects counted, the name Note would match two paths and the last step below
    // would fail as ambiguous.
    hidden.SetActive(false);

    ASSERT_TRUE(Play("type Email \"a@b.test\"\n"
                     "press Send\n"
                     "press Second/OkButton\n"
                     "wait screen Result 5\n"
                     "wait screen Note\n"));  // the hidden one is not on screen
    EXPECT_EQ(email->text(), "a@b.test");
    EXPECT_EQ(presses, 1);
    EXPECT_EQ(secondPresses, 1);
    EXPECT_EQ(firstPresses, 0);

    // Several objects end so: the step fails at once, listing them, and acts on none.
    EXPECT_FALSE(Play("press OkButton 5\npress Send\n"));
    // The one press is the earlier one on Second/OkButton. Send also stays at 1, because the
    // failed step ended the script.
    EXPECT_EQ(firstPresses + secondPresses, 1);
    EXPECT_EQ(presses, 1);
    EXPECT_NE(out.str().find("> press OkButton: FAILED (line 1): \"OkButton\" names 2 objects on screen: "
                             "Canvas/First/OkButton, Canvas/Second/OkButton; the screen shows:"),
              std::string::npos)
        << out.str();
    // An ambiguous name fails this wait too, instead of counting as shown or gone.
    EXPECT_FALSE(Play("wait gone OkButton 5\n"));
    EXPECT_NE(out.str().find("> wait gone OkButton 5: FAILED (line 1): \"OkButton\" names 2 objects"),
              std::string::npos)
        << out.str();
    // A name that ends no path on screen waits as a whole path does.
    EXPECT_FALSE(Play("press Nowhere/OkButton 1\n"));
    // Each part of the given path has to match, so the two existing OkButtons do not make this
    // name ambiguous.
    EXPECT_NE(out.str().find("\"Nowhere/OkButton\" could not be operated within 1 s"), std::string::npos);
}

TEST_F(StepRunnerTest, TypedLinesReachTheMainThreadThroughTheFrameLoop) {
    std::istringstream typed("press Canvas/Send\nwait text \"Signed in\"\n");
    std::vector<std::string> lines;
    bool ended = false;
    {
        // Both callbacks write to locals, so those are declared first and outlive the input. The
        // inner block ends the input before the lines are read.
        ConsoleInput input(
            typed, [&](const std::string& line) { lines.push_back(line); }, [&] { ended = true; });
        // The callbacks are delivered while frames run, so without this loop the list would stay
        // empty.
        ASSERT_TRUE(runner.RunFramesUntil([&] { return ended; }, 5));
    }
    ASSERT_EQ(lines.size(), 2u);
    for (const std::string& line : lines) {
        Step step;
        std::string error;
        ASSERT_TRUE(ScriptParser::ParseLine(line, step, error)) << error;
        // The typed wait gives no bound, so the default one has to outlast the 1.5 s reveal.
        ASSERT_TRUE(runner.RunStep(step));
    }
    EXPECT_EQ(presses, 1);
}

}  // namespace
}  // namespace vxc::player
