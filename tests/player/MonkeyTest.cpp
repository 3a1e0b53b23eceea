/*
 * Tests the random player from its parts up to whole runs: the seeded draws, the detector that
 * decides when a screen is stuck, the list of things a player could operate, the picking of steps,
 * and at last runs against a small live scene. Offers are collected from the scene, a seeded pick
 * turns one into a step, and the step is printed as a script line that ScriptParser must read
 * back. The run tests share a fixture whose two panels swap when their buttons are pressed. A run
 * gives 0 for a good end and 1 for a fault, with the details in its printed text.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/InputField.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UI.h"
#include "player/Monkey.h"
#include "player/MonkeyGuard.h"
#include "player/ScreenOffer.h"
#include "player/ScriptParser.h"
#include "player/SeededRandom.h"
#include "player/StepRunner.h"
#include "player/StuckDetector.h"
#include "tests/support/EngineFixture.h"

namespace vxc::player {
namespace {

using engine::Button;
using engine::GameObject;

TEST(SeededRandomTest, DrawsComeFromTheStandardSequenceOfTheGeneratorAlone) {
    // std::mt19937's outputs are fixed by the standard (the first of seed 5489 is 3499211612);
    // a bound that divides 2^32 takes the output modulo the bound, with no library code between.
    SeededRandom random(5489);
    // 2^31 divides 2^32, so the expected value is 3499211612 - 2147483648 = 1351727964. Drawing
    // through a std distribution would break this, as the standard does not fix how those map the
    // generator's output.
    EXPECT_EQ(random.Below(1u << 31), 3499211612u % (1u << 31));
    // Two generators with one seed have to agree draw by draw, so both must be asked for the same
    // things in the same order; an extra call on one would shift the rest of its sequence.
    SeededRandom a(44), b(44);
    for (int i = 0; i < 1000; ++i) {
        // Bounds run from 1 to 17: i = 0 gives 1, which leaves 0 as the sole possible draw, and i
        // = 16 gives 17.
        const std::uint32_t bound = 1 + static_cast<std::uint32_t>(i % 17);
        const std::uint32_t drawn = a.Below(bound);
        ASSERT_EQ(drawn, b.Below(bound));
        ASSERT_LT(drawn, bound);
        const int between = a.Between(50, 800);
        ASSERT_EQ(between, b.Between(50, 800));
        ASSERT_GE(between, 50);
        ASSERT_LE(between, 800);
    }
    // A bound of 0 has no valid draw, and a plain modulo would divide by zero; the agreed answer
    // is 0.
    EXPECT_EQ(a.Below(0), 0u);
}

// Observe takes the time in seconds, a text of what shows, the keys on offer and the key just
// operated, empty for none. Since the time is passed in, the cases cover half a minute without
// waiting. The answer tests false while the screen is fine and holds the reason once it is stuck.
TEST(StuckDetectorTest, TellsAScreenThePlayerCannotLeaveFromOneThatWaitsOrChanges) {
    const std::vector<std::string> ok = {"press Canvas/Popup/Ok"};
    {
        // Nothing to operate: a loading screen is fine for as long as the game's longest wait.
        StuckDetector stuck(10);
        EXPECT_FALSE(stuck.Observe(0, "loading", {}, ""));
        EXPECT_FALSE(stuck.Observe(9, "loading", {}, ""));
        EXPECT_FALSE(stuck.Observe(10, "loading 2", {}, "")) << "a change of what shows does not count";
        // The limit is strict: 10 s of idling still passes, 10.5 s does not. The stretch is
        // counted from 0 although the text was "loading 2" for a moment.
        auto why = stuck.Observe(10.5, "loading", {}, "");
        ASSERT_TRUE(why);
        EXPECT_NE(why->find("nothing on the screen could be operated for 10 s"), std::string::npos) << *why;
    }
    {
        // Something to operate again ends the idle stretch.
        StuckDetector stuck(10);
        EXPECT_FALSE(stuck.Observe(0, "loading", {}, ""));
        EXPECT_FALSE(stuck.Observe(8, "menu", ok, ""));
        EXPECT_FALSE(stuck.Observe(12, "loading", {}, ""));
        // The second idle stretch began at 12, so this is 9 s into it. Counted from 0 it would be
        // 21 s and a false alarm.
        EXPECT_FALSE(stuck.Observe(21, "loading", {}, ""));
    }
    {
        // A popup whose only button changes nothing.
        StuckDetector stuck(10);
        EXPECT_FALSE(stuck.Observe(0, "popup", ok, ""));
        EXPECT_FALSE(stuck.Observe(5, "popup", ok, ok[0]));
        EXPECT_FALSE(stuck.Observe(10, "popup", ok, ok[0])) << "not longer than the wait yet";
        // The same text has shown since 0 and its one offer was operated at 5 and 10, so both
        // conditions hold at 11: longer than 10 s, and nothing left untried.
        auto why = stuck.Observe(11, "popup", ok, ok[0]);
        ASSERT_TRUE(why);
        EXPECT_NE(why->find("the screen stayed the same for 11 s while each of the 1 things it offers was operated"),
                  std::string::npos)
            << *why;
    }
    {
        // Not all of it tried: the way out may be the untried one; a change starts over.
        const std::vector<std::string> two = {ok[0], "press Canvas/Popup/Back"};
        StuckDetector stuck(10);
        EXPECT_FALSE(stuck.Observe(0, "popup", two, ""));
        // 20 s is over the limit, but Back is still untried, so the screen does not count as
        // stuck.
        EXPECT_FALSE(stuck.Observe(20, "popup", two, two[0]));
        EXPECT_FALSE(stuck.Observe(21, "popup", two, ""));
        // The text changed as Back was operated, which restarts the clock at 22.
        EXPECT_FALSE(stuck.Observe(22, "popup typed", two, two[1]));
        EXPECT_FALSE(stuck.Observe(30, "popup typed", two, two[1]));
        EXPECT_FALSE(stuck.Observe(31, "popup typed", two, two[0]));
        // Both offers were operated under the new text, at 30 and 31, and 33 - 22 = 11 s is over
        // the limit. At 31 it was 9 s, which is why the check above still passes.
        EXPECT_TRUE(stuck.Observe(33, "popup typed", two, two[0]));
    }
}

// Canvas
//   Form
//     Email      InputField
//     Region     Dropdown (3 options)
//     List       ScrollRect
//     Send       Button
//     Rewards    Toggle
//     Off        Button, not interactable
//     Hidden     Button, inactive
//   Locked       CanvasGroup not interactable
//     Inner      Button
//   Ghost        CanvasGroup without raycasts
//     Inner      Button
class ScreenOfferTest : public testing::EngineFixture {
protected:
    // The order of creation matters, since the tests expect the offers in the order these objects
    // are made. Four buttons are here to be left out: Off by its own flag, Hidden by being
    // inactive, and the two named Inner by the CanvasGroup on their parent.
    ScreenOfferTest() {
        auto& canvas = GameObject::Create("Canvas", nullptr, true);
        auto& form = GameObject::Create("Form", &canvas, true);
        GameObject::Create("Email", &form, true).AddComponent<engine::InputField>();
        GameObject::Create("Region", &form, true).AddComponent<engine::Dropdown>().SetOptions({"A", "B", "C"});
        GameObject::Create("List", &form, true).AddComponent<engine::ScrollRect>();
        GameObject::Create("Send", &form, true).AddComponent<Button>();
        GameObject::Create("Rewards", &form, true).AddComponent<engine::Toggle>();
        GameObject::Create("Off", &form, true).AddComponent<Button>().SetInteractable(false);
        auto& hidden = GameObject::Create("Hidden", &form, true);
        hidden.AddComponent<Button>();
        hidden.SetActive(false);
        auto& locked = GameObject::Create("Locked", &canvas, true);
        // The flag sits on the group and not on the button, so a collector that asked just the
        // button would wrongly offer Inner.
        locked.AddComponent<engine::CanvasGroup>().SetInteractable(false);
        GameObject::Create("Inner", &locked, true).AddComponent<Button>();
        auto& ghost = GameObject::Create("Ghost", &canvas, true);
        ghost.AddComponent<engine::CanvasGroup>().SetBlocksRaycasts(false);
        GameObject::Create("Inner", &ghost, true).AddComponent<Button>();
        engine().RunFrames(1);
    }
};

TEST_F(ScreenOfferTest, OffersWhatAPlayerCouldOperateInTheDumpsOrder) {
    std::vector<std::string> keys;
    for (const Offer& offer : ScreenOffer::Collect()) keys.push_back(offer.Key());
    // The toggle is offered as a press, like a button. Comparing the whole list also proves that
    // Off, Hidden and both Inner buttons are missing from it.
    EXPECT_EQ(keys, (std::vector<std::string>{"type Canvas/Form/Email", "choose Canvas/Form/Region",
                                              "scroll Canvas/Form/List", "press Canvas/Form/Send",
                                              "press Canvas/Form/Rewards"}));
    // Index 1 is Region, which was given the three options A, B and C. The count is what bounds
    // the index of a choose step.
    EXPECT_EQ(ScreenOffer::Collect()[1].options, 3);

    // A popup the game draws over the form hides it while it shows.
    auto& popup = GameObject::Create("Popup", &engine::UI::FindObject("Canvas"), true);
    GameObject::Create("Ok", &popup, true).AddComponent<Button>();
    // The caller decides what counts as a cover; here an object's name does. What lies inside the
    // cover stays on offer, so Ok is the one key left.
    auto covers = [](const GameObject& object) { return object.name() == "Popup"; };
    keys.clear();
    for (const Offer& offer : ScreenOffer::Collect(covers)) keys.push_back(offer.Key());
    EXPECT_EQ(keys, (std::vector<std::string>{"press Canvas/Popup/Ok"}));
    popup.SetActive(false);
    // The predicate still matches Popup by name, but an inactive cover hides nothing, so the
    // form's five offers are back.
    EXPECT_EQ(ScreenOffer::Collect(covers).size(), 5u);
}

// ScreensOf maps offer paths to the screens that hold them, without repeats. In the second list
// BackButton sits right below ShopScreen, so no single panel holds that screen's offers and the
// screen itself is named. PurchasePopup[1] gets an entry of its own and loses its index.
// FullScreenButton has "Screen" in its name yet adds no entry, and ConfirmButton, with no screen
// above it, is filed under its parent.
TEST(ScreenOfferNamesTest, NamesTheScreensTheOffersBelongTo) {
    auto offers = [](std::vector<std::string> paths) {
        std::vector<Offer> list;
        for (auto& path : paths) list.push_back({Offer::Kind::Press, path});
        return list;
    };
    // One panel below a screen holds all its offers: the panel names it.
    EXPECT_EQ(ScreenOffer::ScreensOf(offers({"Canvas/Spawn/AuthScreen/LoginOptions/NewAccountButton",
                                             "Canvas/Spawn/AuthScreen/LoginOptions/EmailLoginButton"})),
              (std::vector<std::string>{"Canvas/Spawn/AuthScreen/LoginOptions"}));
    // Offers spread over the screen; a popup on it; sibling indexes dropped; no screen in the path.
    EXPECT_EQ(ScreenOffer::ScreensOf(offers({"Canvas/Spawn/ShopScreen/BackButton",
                                             "Canvas/Spawn/ShopScreen/Sections/Row[2]/Buy",
                                             "Canvas/Spawn/ShopScreen/PurchasePopup[1]/Ok",
                                             "Canvas/Spawn/ShopScreen/Panel/FullScreenButton",
                                             "Canvas/Spawn/TutorialGameRules/ConfirmButton"})),
              (std::vector<std::string>{"Canvas/Spawn/ShopScreen", "Canvas/Spawn/ShopScreen/PurchasePopup",
                                        "Canvas/Spawn/TutorialGameRules"}));
    // Indexes are dropped wherever they stand in the key and however many digits they have; the
    // leading verb stays.
    EXPECT_EQ(ScreenOffer::Unindexed("press A/Row[2]/B[10]"), "press A/Row/B");
}

TEST(MonkeyPickTest, ASeedPicksTheSameStepsAndEveryLinePrintedReadsBackAsTheSameStep) {
    const std::vector<Offer> offers = {{Offer::Kind::Type, "Canvas/Form/Email"},
                                       {Offer::Kind::Type, "Canvas/Form/Nickname"},
                                       {Offer::Kind::Choose, "Canvas/Form/Region", 3},
                                       {Offer::Kind::Scroll, "Canvas/Form/List"},
                                       {Offer::Kind::Press, "Canvas/Form/Send"}};
    std::ostringstream sink;
    StepRunner runner(sink);
    // The two share a runner and a sink, but no step is run here, so their agreement rests on the
    // equal seeds, the equal offers and the equal Operated calls below.
    Monkey first(runner, sink, {.seed = 7}), second(runner, sink, {.seed = 7});
    std::set<std::string> kinds, emailTexts;
    for (int i = 0; i < 400; ++i) {
        const Step step = first.Pick(offers);
        const Step again = second.Pick(offers);
        ASSERT_EQ(Describe(step), Describe(again)) << "pick " << i;
        // Both must hear of the same steps, or their states could drift apart. This reports picks
        // 0, 3, 6 and so on up to 399, 134 of the 400; the others stay picked but not operated.
        if (i % 3 == 0) {
            first.Operated(step);
            second.Operated(again);
        }
        // A bare "tap" has no space, so find gives npos and substr keeps the whole word.
        kinds.insert(Describe(step).substr(0, Describe(step).find(' ')));
        if (step.kind == StepKind::Type) {
            // No mailed code yet: the code is never typed.
            EXPECT_NE(step.text, "{code}");
            if (step.path == "Canvas/Form/Email") emailTexts.insert(step.text);
        }
        // The printed line plays the same step again.
        Step read;
        std::string error;
        ASSERT_TRUE(ScriptParser::ParseLine(Describe(step), read, error)) << Describe(step) << ": " << error;
        // The fields are compared one by one, because a value that Describe left out would go
        // unnoticed if just the two texts were compared.
        EXPECT_EQ(read.kind, step.kind);
        EXPECT_EQ(read.path, step.path);
        EXPECT_EQ(read.text, step.text);
        EXPECT_EQ(read.index, step.index);
        EXPECT_EQ(read.dy, step.dy);
        // Region has 3 options, so a choose step may carry 0, 1 or 2.
        EXPECT_LT(step.index, 3);
    }
    // None of the offers is a tap, so taps come from the monkey itself. The exact set also shows
    // that each offered kind gets its turn within 400 picks.
    EXPECT_EQ(kinds, (std::set<std::string>{"choose", "press", "scroll", "tap", "type"}));
    // The e-mail field gets this run's address most often, and the rest of the table too.
    EXPECT_TRUE(emailTexts.count("{email}"));
    EXPECT_GE(emailTexts.size(), 5u);

    // The texts of the table, and the pause, read back as they were written.
    for (std::string text : Monkey::Texts()) {
        // Each text is tried as it is and then with quotes and a backslash added, the characters
        // that need escaping inside a quoted argument.
        for (const std::string& extra : {"", "\"quoted\" \\ back"}) {
            Step step;
            step.kind = StepKind::Type;
            step.path = "Canvas/Form/Email";
            step.text = text + extra;
            Step read;
            std::string error;
            ASSERT_TRUE(ScriptParser::ParseLine(Describe(step), read, error)) << Describe(step) << ": " << error;
            EXPECT_EQ(read.text, step.text);
        }
    }
    // A wait followed by a bare number is a pause, unlike "wait screen" or "wait text". The
    // monkey's output has one for each step, so it must survive the round trip as well.
    Step pause;
    std::string error;
    ASSERT_TRUE(ScriptParser::ParseLine("wait 0.25", pause, error)) << error;
    EXPECT_EQ(pause.kind, StepKind::Pause);
    EXPECT_EQ(Describe(pause), "wait 0.25");
}

// Two panels a button apart; Menu also holds a field and a toggle that change nothing else.
class MonkeyRunTest : public testing::EngineFixture {
protected:
    // The shop starts hidden, and each handler hides one panel before it shows the other, so a
    // press never leaves both showing. The scene can thus be walked back and forth for as many
    // steps as a run has.
    MonkeyRunTest() {
        canvas = &GameObject::Create("Canvas", nullptr, true);
        menu = &GameObject::Create("MenuScreen", canvas, true);
        shop = &GameObject::Create("ShopScreen", canvas, true);
        shop->SetActive(false);
        GameObject::Create("Name", menu, true).AddComponent<engine::InputField>();
        GameObject::Create("Sound", menu, true).AddComponent<engine::Toggle>();
        shopButton = &GameObject::Create("ShopButton", menu, true).AddComponent<Button>();
        shopButton->onClick.Subscribe([this] {
            menu->SetActive(false);
            shop->SetActive(true);
        });
        backButton = &GameObject::Create("BackButton", shop, true).AddComponent<Button>();
        backButton->onClick.Subscribe([this] {
            shop->SetActive(false);
            menu->SetActive(true);
        });
        runner.SetFrameWait(std::chrono::milliseconds(0));
        // The monkey types placeholders such as {email}, so the runner needs values for them
        // before a run starts.
        runner.SetVariable("username", "Pilot");
        runner.SetVariable("email", "pilot@example.test");
        runner.SetVariable("password", "secret");
        // The notice about buttons left off quotes this limit as "longer than 5 s", so a change
        // here has to be made in that test too.
        options.longestWaitSeconds = 5;
        options.steps = 60;
    }

    std::ostringstream out;
    // The runner's messages are kept apart from the monkey's output, which is parsed as a script
    // later. This stream has to stand before runner: members are built in the order of
    // declaration, and runner takes it on construction.
    std::ostringstream runnerOut;
    StepRunner runner{runnerOut};
    MonkeyOptions options;
    GameObject* canvas = nullptr;
    GameObject* menu = nullptr;
    GameObject* shop = nullptr;
    Button* shopButton = nullptr;
    Button* backButton = nullptr;
};

TEST_F(MonkeyRunTest, AScreenWithAWayOnEndsWellAndItsOutputPlaysAgain) {
    options.seed = 3;
    Monkey monkey(runner, out, options);
    ASSERT_EQ(monkey.Run(), 0) << out.str();
    EXPECT_EQ(monkey.StepsMade(), 60);
    EXPECT_TRUE(monkey.LeftOff().empty());
    EXPECT_EQ(monkey.ScreensReached(), (std::set<std::string>{"Canvas/MenuScreen", "Canvas/ShopScreen"}));
    const std::string printed = out.str();
    // The summary is printed in lines that start with #, which the parser skips; without that mark
    // the output could not be played again.
    EXPECT_NE(printed.find("# the monkey made 60 steps (seed 3) and reached 2 screens:\n"
                           "#   Canvas/MenuScreen\n#   Canvas/ShopScreen\n"),
              std::string::npos)
        << printed;

    // The whole output is a script: played from the start, every step passes again.
    std::string error;
    auto steps = ScriptParser::Parse(printed, error);
    ASSERT_EQ(error, "");
    EXPECT_EQ(steps.size(), 120u) << "a step and its pause each";
    // The run may have ended in the shop, while the script begins at the menu. The panels go back
    // to their first state, or the first steps could miss their targets.
    shop->SetActive(false);
    menu->SetActive(true);
    EXPECT_TRUE(runner.Run(steps)) << runnerOut.str();
}

TEST_F(MonkeyRunTest, AButtonLeftOffAfterItWasPressedIsNotedWithoutFailingTheRun) {
    auto& buy = GameObject::Create("BuyButton", menu, true).AddComponent<Button>();
    buy.onClick.Subscribe([&buy] { buy.SetInteractable(false); });  // never given back
    // The notice is about buttons that still show, and a trip to the shop would hide BuyButton.
    // Name and Sound remain to be operated meanwhile.
    shopButton->gameObject().SetActive(false);  // the menu stays in front
    options.seed = 5;
    Monkey monkey(runner, out, options);
    ASSERT_EQ(monkey.Run(), 0) << out.str();
    // A button that stays off is noted under its path but is no fault, which is why Run still gave
    // 0 above.
    EXPECT_EQ(monkey.LeftOff(), (std::set<std::string>{"Canvas/MenuScreen/BuyButton"}));
    EXPECT_NE(out.str().find("# noticed: showing turned off for longer than 5 s after they could be operated:\n"
                             "#   Canvas/MenuScreen/BuyButton\n"),
              std::string::npos)
        << out.str();
}

TEST_F(MonkeyRunTest, APopupThatNeverClosesIsAScreenThePlayerCannotLeave) {
    menu->SetActive(false);
    auto& popup = GameObject::Create("ErrorPopup", canvas, true);
    GameObject::Create("OkButton", &popup, true).AddComponent<Button>();  // closes nothing
    // Far more steps than the run should need, so that it ends by the fault and not by using up
    // its budget; the last check of this test relies on that.
    options.steps = 1000;
    Monkey monkey(runner, out, options);
    EXPECT_EQ(monkey.Run(), 1);
    const std::string printed = out.str();
    EXPECT_NE(printed.find("# FAULT: stuck: the screen stayed the same for"), std::string::npos) << printed;
    // The fault comes with a dump of the screen, indented by depth and behind # marks, which names
    // the popup that holds the player.
    EXPECT_NE(printed.find("#     ErrorPopup\n#       OkButton | Button\n"), std::string::npos) << printed;
    EXPECT_LT(monkey.StepsMade(), 1000);
}

TEST_F(MonkeyRunTest, AScreenWithNothingToOperateIsStuckAfterTheLongestWait) {
    // The shop is hidden from the start, so hiding the menu too leaves no offer at all.
    menu->SetActive(false);
    options.steps = 1000;
    Monkey monkey(runner, out, options);
    EXPECT_EQ(monkey.Run(), 1);
    EXPECT_NE(out.str().find("# FAULT: stuck: nothing on the screen could be operated for"), std::string::npos)
        << out.str();
    // Only taps: the wait is counted on the clock, not in steps.
    EXPECT_EQ(out.str().find("press "), std::string::npos);
}

// A routine that throws where nobody awaits it: the fault reaches the top of the frame loop.
class Thrower : public engine::Component {
public:
    // The co_await comes first so that the throw happens when the routine is resumed on a later
    // frame, and not inside the click handler that started it.
    engine::Routine Fail() {
        co_await engine::NextFrame{};
        throw std::runtime_error("the shop's reply had no items");
    }
};

TEST_F(MonkeyRunTest, AFaultThatReachesTheTopEndsTheRunWithTheStepThatCausedIt) {
    // The routine belongs to Canvas, which stays active while Back swaps the panels below it; the
    // expected message names this object.
    auto& thrower = canvas->AddComponent<Thrower>();
    backButton->onClick.Subscribe([&thrower] { thrower.StartCoroutine(thrower.Fail()); });
    shop->SetActive(true);
    menu->SetActive(false);
    options.steps = 1000;
    Monkey monkey(runner, out, options);
    EXPECT_EQ(monkey.Run(), 1);
    const std::string printed = out.str();
    EXPECT_NE(printed.find("# FAULT: a fault reached the top: [Routine] a routine on 'Canvas' threw: the shop's reply "
                           "had no items"),
              std::string::npos)
        << printed;
    const std::size_t fault = printed.find("# FAULT");
    // rfind searches backwards from the fault, so a match proves that the press and its pause were
    // printed before it. That order is what lets a reader find the cause and play it again.
    EXPECT_NE(printed.rfind("press Canvas/ShopScreen/BackButton\nwait ", fault), std::string::npos) << printed;
}

// Blocks its frame for longer than the watchdog allows.
class Freezer : public engine::Component {
public:
    void Update() override {
        // The sleep blocks the frame loop itself for 10 s against a hangSeconds of 1, so the
        // watchdog is due long before the frame ends.
        if (frozen) std::this_thread::sleep_for(std::chrono::seconds(10));
    }
    bool frozen = false;
};

TEST_F(MonkeyRunTest, AHangOrACrashEndsTheProcessWithTheLastScreen) {
    // In this style the child process starts the test program afresh and runs this test up to the
    // death statement, instead of going on from a bare fork, which is unreliable once other
    // threads exist. The runs happen in the children, so in the parent frozen stays false and the
    // panels stay as they were built.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    auto& freezer = canvas->AddComponent<Freezer>();
    shopButton->onClick.Subscribe([&freezer] { freezer.frozen = true; });
    options.hangSeconds = 1;
    options.steps = 1000;
    // The report goes to standard output, which the death test reads here as standard error.
    EXPECT_EXIT(
        {
            ::dup2(STDERR_FILENO, STDOUT_FILENO);
            Monkey(runner, std::cerr, options).Run();
        },
        ::testing::ExitedWithCode(1), "FAULT: hang: the frame loop stopped moving; the screen last showed:\n#.*ShopButton");

    // std::abort raises SIGABRT, which by default ends the process by signal. ExitedWithCode(1)
    // accepts just a normal exit, so the crash has to be reported and turned into exit code 1.
    backButton->onClick.Subscribe([] { std::abort(); });
    // The handler that sets frozen is still subscribed, so this one has to run after it. A press
    // on ShopButton then leaves frozen false, and the run gets to the shop, where BackButton
    // aborts, instead of ending as a hang.
    shopButton->onClick.Subscribe([&freezer] { freezer.frozen = false; });
    EXPECT_EXIT(
        {
            ::dup2(STDERR_FILENO, STDOUT_FILENO);
            Monkey(runner, std::cerr, options).Run();
        },
        ::testing::ExitedWithCode(1), "FAULT: crash: the process aborted \\(SIGABRT\\); the screen last showed:");
}

}  // namespace
}  // namespace vxc::player
