// The lucky wheel on the manual clock: free spin, spin for coins, spin for an egg, each turned
// to the prize the server named, and failed spins that turn nothing.

#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>

#include "core/bridge/HostPageBridge.h"
#include "core/bridge/PlatformBridgeManager.h"
#include "core/screens/LootboxRewardPopup.h"
#include "core/state/ScreenEvents.h"
#include "engine/Time.h"
#include "engine/ui/Image.h"
#include "store/EggInsertScreen.h"
#include "store/LuckyWheelScreen.h"
#include "store/ResourceChoosePopup.h"
#include "tests/store/ScreenFixture.h"

namespace vxc::testing {
namespace {

using engine::UI;

// The result and choice popups are children of the wheel screen, unlike other popups, which stand
// beside it under Spawn.
constexpr char WHEEL[] = "Canvas/Spawn/LuckyWheelScreen";
constexpr char RESULT[] = "Canvas/Spawn/LuckyWheelScreen/SpinResultPopup";
constexpr char CHOICE[] = "Canvas/Spawn/LuckyWheelScreen/ResourceChoosePopup";
constexpr char FREE_CHECK[] = "/lucky-wheel/check-free-spin/";
constexpr char PAID_CHECK[] = "/lucky-wheel/check-mob-spin/";

class LuckyWheelTest : public ScreenFixture {
protected:
    // Empty but valid replies for the refreshes a spin can set off, so that none of them raises an
    // error popup that a test would count.
    LuckyWheelTest() {
        server.Script("GET", "/daily-tasks/", Reply(200, "{}"));
        server.Script("GET", "/matches/eggs/", Reply(200, "{}"));
        server.Script("GET", "/user/profile/", Reply(200, "{}"));
    }
    LuckyWheelScreen& OpenWheel() {
        auto& wheel = Make<LuckyWheelScreen>(LuckyWheelScreen::TEMPLATE_NAME);
        // Each random draw returns its lower bound, which makes the final angles exact and lets
        // the tests compare them without a spread.
        wheel.SetRandom([](float min, float) { return min; });
        engine().RunFrame();
        return wheel;
    }
    // Must be called before the spin, since both checks are asked when it starts. The paid reply
    // names the price of 50 even when that spin is closed.
    void OpenSpins(bool free, bool paid) {
        server.Script("GET", FREE_CHECK, Reply(200, free ? R"({"can_spin":true})" : R"({"can_spin":false})"));
        server.Script("GET", PAID_CHECK,
                      Reply(200, std::string(R"({"can_spin":)") + (paid ? "true" : "false") +
                                     R"(,"mobile_price":50.0})"));
    }
    // Joins the JSON by hand, so the egg goes in as raw JSON: either null or a whole object, never
    // a bare name. With XP and 10 the reply holds the reward type "XP", the value 10 and a null
    // egg.
    static std::string Reward(const std::string& type, int value, const std::string& egg = "null") {
        return R"({"reward_type":")" + type + R"(","display_name":"x","value":)" + std::to_string(value) +
               R"(,"egg":)" + egg + R"(,"uid":"spin-1"})";
    }
    // Runs frames until the result popup shows, recording the wheel's angle at each frame.
    std::vector<std::pair<double, float>> TurnUntilResult(LuckyWheelScreen& wheel) {
        std::vector<std::pair<double, float>> angles;
        // Gives up after 2000 frames without failing, so callers have to check the angle or the
        // result popup themselves. If the popup already shows, the list comes back empty.
        for (int i = 0; i < 2000 && !Active(RESULT); ++i) {
            engine().RunFrame();
            angles.emplace_back(engine::Time::time(), wheel.WheelAngle());
        }
        return angles;
    }
    static void GiveEggs(std::vector<std::string> uids) {
        // Replaces the player's eggs as a whole. It has to run before the choice popup opens,
        // which offers its egg button only when there is an egg to give.
        auto eggs = std::make_shared<EggData>();
        eggs->EggsAvailable = std::vector<Egg>();
        for (const std::string& uid : uids) {
            Egg egg;
            egg.UID = uid;
            egg.Alien.Name = "Yomamma";
            eggs->EggsAvailable->push_back(egg);
        }
        LocalDataStorage::Instance()->PlayerData->SetEggData(eggs);
    }
};

TEST_F(LuckyWheelTest, AFreeSpinTurnsToThePrizeTheServerNamed) {
    OpenSpins(true, false);
    server.Script("POST", "/lucky-wheel/free-spin/", Reply(200, Reward("XP", 10)));
    auto& wheel = OpenWheel();
    ASSERT_TRUE(UI::Click(std::string(WHEEL) + "/SpinButton"));
    // Off from the click itself, before any reply has arrived, so a second tap has nothing to
    // start.
    EXPECT_FALSE(Interactable(std::string(WHEEL) + "/SpinButton"));
    ASSERT_TRUE(engine().RunUntil([&] { return wheel.LastSpin() != nullptr; }, 2000));
    // The turn begins when the prize is known, so its times are measured from here and not from
    // the click.
    const double start = engine::Time::time();
    const auto angles = TurnUntilResult(wheel);

    // -198 degrees after the first 0.5 s (ease in), -792 at the end of the next 3 s (ease out).
    auto reached = std::find_if(angles.begin(), angles.end(),
                                [](const auto& a) { return std::fabs(a.second + 198.0f) < 1e-3f; });
    // Also proves that the list is not empty, which the calls to back below depend on.
    ASSERT_NE(reached, angles.end());
    EXPECT_NEAR(reached->first - start, 0.5, 0.05);
    // The XP target is 792 degrees, two full turns and 72 more, and the wheel turns the negative
    // way. The first phase covers a quarter of it, 198.
    EXPECT_FLOAT_EQ(angles.back().second, -792.0f);
    EXPECT_NEAR(angles.back().first - start, 3.5, 0.1);
    // The whole turn passes 792 / 72 = 11 such marks; the bound of 8 leaves room for kicks that
    // fall together.
    EXPECT_GE(wheel.PointerKicks(), 8) << "a kick per 72 degrees passed";
    // Gives the last kick time to swing back before the pointer is read.
    engine().RunFor(0.2);
    EXPECT_FLOAT_EQ(wheel.PointerAngle(), 0.0f) << "the pointer is back at rest";

    EXPECT_EQ(Text(std::string(RESULT) + "/Amount"), "10 XP");
    EXPECT_TRUE(Active(std::string(RESULT) + "/WonSection"));
    EXPECT_FALSE(Active(std::string(RESULT) + "/LostSection"));
    EXPECT_EQ(UI::Find<engine::Image>(std::string(WHEEL) + "/Background").sprite(), "lucky_wheel_won");
    EXPECT_TRUE(Active(std::string(WHEEL) + "/PointerImage"));
    // Spin comes back with the result, not only once the result is closed.
    EXPECT_TRUE(Interactable(std::string(WHEEL) + "/SpinButton"));
    ASSERT_TRUE(WaitFor(dailyTasks, 1));

    ASSERT_TRUE(UI::Click(std::string(RESULT) + "/CloseButton"));
    engine().RunFrame();
    EXPECT_FALSE(Active(RESULT));
    EXPECT_EQ(UI::Find<engine::Image>(std::string(WHEEL) + "/Background").sprite(), "lucky_wheel_default");
    EXPECT_FALSE(Active(std::string(WHEEL) + "/PointerImage"));
    // The exact list in order: both checks are asked even though the free spin is open, and an XP
    // prize refreshes the daily tasks alone. An added request anywhere in this flow breaks this
    // test.
    EXPECT_EQ(Sent(), (std::vector<std::string>{"GET /lucky-wheel/check-free-spin/",
                                                "GET /lucky-wheel/check-mob-spin/",
                                                "POST /lucky-wheel/free-spin/", "GET /daily-tasks/"}));
}

TEST_F(LuckyWheelTest, TheTargetOfEachPrize) {
    auto& wheel = OpenWheel();
    // Five prizes share the circle, 360 / 5 = 72 degrees each. The egg lies at three full turns,
    // 1080, and each prize after it stops 72 degrees sooner, down to 1080 - 4 * 72 = 792.
    EXPECT_FLOAT_EQ(wheel.TargetAngle(LuckyWheelRewardType::EGG_LOOTBOX), 1080.0f);
    EXPECT_FLOAT_EQ(wheel.TargetAngle(LuckyWheelRewardType::NO_REWARD), 1008.0f);
    EXPECT_FLOAT_EQ(wheel.TargetAngle(LuckyWheelRewardType::GLIMB_TOKENS), 936.0f);
    EXPECT_FLOAT_EQ(wheel.TargetAngle(LuckyWheelRewardType::PTS), 864.0f);
    EXPECT_FLOAT_EQ(wheel.TargetAngle(LuckyWheelRewardType::XP), 792.0f);
}

TEST_F(LuckyWheelTest, ASpinForCoinsIsChosenThenPaid) {
    OpenSpins(false, true);
    server.Script("POST", "/lucky-wheel/mob-spin/", Reply(200, Reward("NO_REWARD", 0)));
    // The user details asked for after the spin report 50 coins, which is the 100 held before less
    // the price of 50.
    server.Script("GET", USER_DETAILS, Reply(200, R"({"coins":50})"));
    auto& wheel = OpenWheel();
    // No free spin is open and nothing is chosen yet, so this first press leads to the choice
    // popup and not to a spin.
    ASSERT_TRUE(UI::Click(std::string(WHEEL) + "/SpinButton"));
    ASSERT_TRUE(engine().RunUntil(
        [&] { return Active(CHOICE) && Text(std::string(CHOICE) + "/TotemAmount") == "100"; }, 2000));
    // The price comes from the paid check's reply, where it is 50.0, and is shown without its
    // fraction.
    EXPECT_EQ(Text(std::string(CHOICE) + "/TotemNeeded"), "50\nGlimb-X");
    EXPECT_TRUE(Interactable(std::string(CHOICE) + "/TotemButton")) << "100 coins pay 50";
    EXPECT_FALSE(Interactable(std::string(CHOICE) + "/EggButton")) << "no egg to give";
    EXPECT_EQ(UI::Find<engine::Text>(std::string(CHOICE) + "/EggsNeeded").text(), "1<br>EGG");
    EXPECT_FALSE(Interactable(std::string(WHEEL) + "/SpinButton"));

    ASSERT_TRUE(UI::Click(std::string(CHOICE) + "/TotemButton"));
    engine().RunFrame();
    EXPECT_FALSE(UI::TryFindObject(CHOICE));
    // Choosing coins only marks how the next spin is paid; nothing has been sent yet.
    EXPECT_TRUE(wheel.IsCoinSpin());
    EXPECT_TRUE(Interactable(std::string(WHEEL) + "/SpinButton"))
        << "the closed choice gives the button back";

    // The second press finds the choice made and goes straight to the paid spin.
    ASSERT_TRUE(UI::Click(std::string(WHEEL) + "/SpinButton"));
    ASSERT_TRUE(engine().RunUntil([&] { return wheel.LastSpin() != nullptr; }, 2000));
    TurnUntilResult(wheel);
    // Losing has a place on the wheel too, so the wheel still turns fully, to 1080 - 72.
    EXPECT_FLOAT_EQ(wheel.WheelAngle(), -1008.0f);
    EXPECT_TRUE(Active(std::string(RESULT) + "/LostSection"));
    EXPECT_FALSE(Active(std::string(RESULT) + "/WonSection"));
    EXPECT_EQ(Text(std::string(RESULT) + "/Amount"), "0");
    const auto white = UI::Find<engine::Text>(std::string(RESULT) + "/Amount").color();
    // Compared channel by channel through tuples, so that only the four members need an equality.
    EXPECT_EQ(std::make_tuple(white.r, white.g, white.b, white.a), std::make_tuple(1.0f, 1.0f, 1.0f, 1.0f));
    // Only a win changes the background, so after a loss it must still be the default.
    EXPECT_EQ(UI::Find<engine::Image>(std::string(WHEEL) + "/Background").sprite(), "lucky_wheel_default");
    EXPECT_FALSE(wheel.IsCoinSpin()) << "the choice lasts one turn";
    EXPECT_EQ(Coins(), 50);
    EXPECT_EQ(RequestsTo("/lucky-wheel/mob-spin/").size(), 1u);
    EXPECT_TRUE(WaitFor(dailyTasks, 1));
}

TEST_F(LuckyWheelTest, ASpinForAnEggPaysWithTheChosenEggAndShowsTheWonEgg) {
    GiveEggs({"egg-1", "egg-2"});
    OpenSpins(false, true);
    server.Script("POST", "/lucky-wheel/spin/",
                  Reply(200, Reward("EGG_LOOTBOX", 1, R"({"uid":"won-1","alien":{"name":"Yomamma"}})")));
    auto& wheel = OpenWheel();
    ASSERT_TRUE(UI::Click(std::string(WHEEL) + "/SpinButton"));
    ASSERT_TRUE(engine().RunUntil(
        [&] { return Active(CHOICE) && Interactable(std::string(CHOICE) + "/EggButton"); }, 2000));
    // Declared before the subscription whose handler writes to it, so it outlives that handler.
    std::vector<GameScreenType> opened;
    engine::Subscription listen(ScreenEvents::OnGameScreenOpened,
                                [&](GameScreenType type) { opened.push_back(type); });
    ASSERT_TRUE(UI::Click(std::string(CHOICE) + "/EggButton"));
    // The egg button only announces which screen is wanted. Nothing here opens it, so the test
    // makes the grid itself.
    EXPECT_EQ(opened, (std::vector<GameScreenType>{GameScreenType::EggInsert}));

    // The egg grid, as the menu opens it.
    auto& grid = Make<EggInsertScreen>(EggInsertScreen::TEMPLATE_NAME);
    engine().RunFrame();
    // Pressing Select with no egg picked has to leave the grid open with its error, which the pick
    // below then clears.
    ASSERT_TRUE(UI::Click("Canvas/Spawn/EggInsertScreen/SelectButton"));
    EXPECT_EQ(Text("Canvas/Spawn/EggInsertScreen/ErrorText"), EggInsertScreen::ERROR_NO_EGG);
    ASSERT_EQ(grid.Slots().size(), 2u);
    // The second egg is picked, so a flow that simply took the first one would be caught.
    grid.Slots()[1]->gameObject().GetComponent<engine::Button>()->Click();
    ASSERT_TRUE(grid.SelectedEgg());
    EXPECT_EQ(grid.SelectedEgg()->UID, "egg-2");
    EXPECT_FALSE(Active("Canvas/Spawn/EggInsertScreen/ErrorText"));
    ASSERT_TRUE(UI::Click("Canvas/Spawn/EggInsertScreen/SelectButton"));
    // Select hands the egg to the wheel, which keeps it until the next spin; asserted first
    // because the next line reads through it.
    ASSERT_TRUE(wheel.EggToConsume());
    EXPECT_EQ(wheel.EggToConsume()->UID, "egg-2");

    ASSERT_TRUE(UI::Click(std::string(WHEEL) + "/SpinButton"));
    ASSERT_TRUE(engine().RunUntil([&] { return wheel.LastSpin() != nullptr; }, 2000));
    // Compared as plain text, so the spacing and form of the body count here as well.
    EXPECT_EQ(RequestsTo("/lucky-wheel/spin/")[0].body, R"({"uid":"egg-2"})");
    TurnUntilResult(wheel);
    // Three full turns, so the wheel stops where it started.
    EXPECT_FLOAT_EQ(wheel.WheelAngle(), -1080.0f);
    // An egg has no number to show, so the amount is hidden where other prizes have one.
    EXPECT_FALSE(Active(std::string(RESULT) + "/Amount"));
    EXPECT_TRUE(Active(std::string(RESULT) + "/WonSection"));
    EXPECT_EQ(UI::Find<engine::Image>(std::string(RESULT) + "/LootboxImage").sprite(), "")
        << "no picture in the table";

    ASSERT_TRUE(UI::Click(std::string(RESULT) + "/CloseButton"));
    engine().RunFrame();
    // Closing the result leads on to this second popup, so an egg win takes two closings before
    // the wheel is back to its default look.
    const std::string reward = std::string(WHEEL) + "/LootboxRewardPopup";
    ASSERT_TRUE(Active(reward)) << UI::Dump();
    // The name comes from the egg in the spin's reply and is shown in capitals.
    EXPECT_EQ(UI::Find<engine::Text>(reward + "/Slots/Slot0/RewardText").text(),
              "1X <color=#FFFFFF>YOMAMMA</color>");
    EXPECT_TRUE(Active(std::string(WHEEL) + "/PointerImage")) << "until the egg's popup closes";
    ASSERT_TRUE(UI::Click(reward + "/CloseButton"));
    engine().RunFrame();
    EXPECT_FALSE(Active(std::string(WHEEL) + "/PointerImage"));
    EXPECT_TRUE(WaitFor(profiles, 1));
    EXPECT_TRUE(WaitFor(dailyTasks, 1));
}

TEST_F(LuckyWheelTest, AFailedSpinIsNeverShownAsAWin) {
    OpenSpins(true, false);
    server.Script("POST", "/lucky-wheel/free-spin/", Reply(500, R"({"detail":"wheel broken"})"));
    auto& wheel = OpenWheel();
    ASSERT_TRUE(UI::Click(std::string(WHEEL) + "/SpinButton"));
    ASSERT_TRUE(engine().RunUntil([&] { return !PopupTexts().empty(); }, 2000));
    // A full turn takes 3.5 s, so a wheel started by mistake would have shown its result by now.
    engine().RunFor(4.0);
    EXPECT_FALSE(UI::TryFindObject(RESULT));
    EXPECT_FLOAT_EQ(wheel.WheelAngle(), 0.0f);
    // A failed spin must give the button back, or the player could not try again.
    EXPECT_TRUE(Interactable(std::string(WHEEL) + "/SpinButton"));
}

TEST_F(LuckyWheelTest, AnEggRewardWithoutItsEggShowsTheWinAndNoRewardPopup) {
    OpenSpins(true, false);
    // The reward type says egg but the egg itself is null, so there is nothing to fill the reward
    // popup with.
    server.Script("POST", "/lucky-wheel/free-spin/", Reply(200, Reward("EGG_LOOTBOX", 1)));
    auto& wheel = OpenWheel();
    ASSERT_TRUE(UI::Click(std::string(WHEEL) + "/SpinButton"));
    ASSERT_TRUE(engine().RunUntil([&] { return wheel.LastSpin() != nullptr; }, 2000));
    TurnUntilResult(wheel);
    EXPECT_TRUE(Active(std::string(RESULT) + "/WonSection"));
    ASSERT_TRUE(UI::Click(std::string(RESULT) + "/CloseButton"));
    engine().RunFrame();
    EXPECT_FALSE(UI::TryFindObject(std::string(WHEEL) + "/LootboxRewardPopup"));
    // With no second popup to wait for, the pointer is hidden as soon as the result closes.
    EXPECT_FALSE(Active(std::string(WHEEL) + "/PointerImage"));
    EXPECT_TRUE(WaitFor(dailyTasks, 1));
}

TEST_F(LuckyWheelTest, WithNoSpinOpenTheButtonComesBackAndThePlayerReadsWhy) {
    OpenSpins(false, false);
    auto& wheel = OpenWheel();
    // Started directly instead of by a click, so the test holds the task and can tell when the
    // whole flow has ended.
    engine::Task<void> spin = wheel.MobileSpin();  // as the spin button does
    ASSERT_TRUE(engine().RunUntil([&] { return spin.IsDone(); }, 2000));
    // The extra frames give a late popup time to appear, so that the checks below see the final
    // state.
    engine().RunFrames(5);
    EXPECT_EQ(RequestsTo(PAID_CHECK).size(), 1u);
    EXPECT_TRUE(Interactable(std::string(WHEEL) + "/SpinButton"));
    EXPECT_EQ(PopupTexts(), (std::vector<std::string>{LuckyWheelScreen::NO_SPIN_OPEN}));
    EXPECT_FALSE(UI::TryFindObject(CHOICE));
}

// The free-spin check fails but a paid spin is open: the flow goes on to the paid spin with Spin
// off all along, so a second tap cannot start a second paid spin.
TEST_F(LuckyWheelTest, AFailedFreeSpinCheckShowsItsErrorAndKeepsSpinOffUntilThePaidSpinEnds) {
    server.Script("GET", FREE_CHECK, Reply(503, R"({"detail":"busy"})"));
    server.Script("GET", PAID_CHECK, Reply(200, R"({"can_spin":true,"mobile_price":50.0})"));
    server.Script("POST", "/lucky-wheel/mob-spin/", Reply(200, Reward("XP", 10)));
    server.Script("GET", USER_DETAILS, Reply(200, R"({"coins":50})"));
    auto& wheel = OpenWheel();
    // Chosen beforehand, so the flow can pay at once without stopping at the choice popup.
    wheel.SetCoinsSpin();
    const std::string spin = std::string(WHEEL) + "/SpinButton";
    ASSERT_TRUE(UI::Click(spin));
    ASSERT_TRUE(engine().RunUntil([&] { return !PopupTexts().empty(); }, 2000));
    EXPECT_EQ(PopupTexts(),
              (std::vector<std::string>{"[LuckyWheelService] CheckFreeSpin: Request failed with "
                                        "HTTP status 503"}));
    EXPECT_FALSE(Interactable(spin)) << "the flow goes on";
    // The result is ignored on purpose: the button is off, and only the request counts at the end
    // show whether this tap did anything.
    UI::Click(spin);
    ASSERT_TRUE(engine().RunUntil([&] { return wheel.LastSpin() != nullptr; }, 2000));
    // The prize has arrived but the wheel is still turning, so Spin has to stay off until the
    // result shows.
    EXPECT_FALSE(Interactable(spin)) << "the wheel turns";
    TurnUntilResult(wheel);
    EXPECT_TRUE(Interactable(spin));
    EXPECT_EQ(RequestsTo("/lucky-wheel/mob-spin/").size(), 1u) << "one paid spin";
    EXPECT_EQ(RequestsTo(FREE_CHECK).size(), 1u);
}

// With no spin open and the free check failing, the check's error is the one message.
TEST_F(LuckyWheelTest, AFailedFreeSpinCheckWithNoPaidSpinGivesSpinBack) {
    server.Script("GET", FREE_CHECK, Reply(503, R"({"detail":"busy"})"));
    server.Script("GET", PAID_CHECK, Reply(200, R"({"can_spin":false,"mobile_price":50.0})"));
    auto& wheel = OpenWheel();
    engine::Task<void> spin = wheel.MobileSpin();
    ASSERT_TRUE(engine().RunUntil([&] { return spin.IsDone(); }, 2000));
    EXPECT_TRUE(Interactable(std::string(WHEEL) + "/SpinButton"));
    // Asserted and not just expected, because the next line reads the first entry.
    ASSERT_EQ(PopupTexts().size(), 1u);
    EXPECT_NE(PopupTexts()[0], LuckyWheelScreen::NO_SPIN_OPEN);
}

TEST_F(LuckyWheelTest, TheWalletPathSignsAStakingInvestmentAndConfirmsItAsTheSpin) {
    // The web build's hosting page, scripted.
    auto& page = engine::GameObject::Create("HostPage").AddComponent<HostPageBridge>();
    engine::GameObject::Create("PlatformBridgeManager")
        .AddComponent<PlatformBridgeManager>()
        .SetMobileBridge(engine::Ref<PlatformBridge>(&page));
    OpenSpins(false, true);
    server.Script("POST", "/lucky-wheel/points-available/", Reply(200, "{}"));
    server.Script("POST", "/lucky-wheel/create-investment/", Reply(200, R"({"message":"sign me"})"));
    server.Script("POST", "/lucky-wheel/confirm-investment/", Reply(200, Reward("PTS", 25)));
    auto& wheel = OpenWheel();

    // The first call only gets as far as opening the choice popup and then ends; the spin itself
    // needs the second call further down.
    engine::Task<void> first = wheel.WebSpin();
    ASSERT_TRUE(engine().RunUntil([&] { return first.IsDone() && Active(CHOICE); }, 2000));
    // Belongs to the popup that closes once the message is signed, so it must not be used after
    // that.
    auto& choice = UI::Find<ResourceChoosePopup>(CHOICE);
    ASSERT_TRUE(engine().RunUntil([&] { return !page.Requests().empty(); }, 2000));
    EXPECT_EQ(page.Requests().back().operation, "RequestUserAddress");
    // The points are asked for only once the address is known, so this answer has to come before
    // the wait below.
    page.PaymentUserAddress("0xabc");
    ASSERT_TRUE(
        engine().RunUntil([&] { return !RequestsTo("/lucky-wheel/points-available/").empty(); }, 2000));

    choice.StartCoroutine(choice.DelayedStaking());
    ASSERT_TRUE(
        engine().RunUntil([&] { return page.Requests().back().operation == "GetCustomMessageSign"; }, 2000));
    // The text to sign is passed on exactly as the server's investment reply gave it.
    EXPECT_EQ(page.Requests().back().arguments, (std::vector<std::string>{"sign me"}));
    // The signature is the part between the comma and the next space, so both the leading ok and
    // the trailing text are dropped.
    EXPECT_EQ(ResourceChoosePopup::SignatureOf("ok,0xsig123 rest"), "0xsig123");
    page.SignMessageSuccess("ok,0xsig123 rest");
    engine().RunFrame();
    EXPECT_FALSE(UI::TryFindObject(CHOICE));
    EXPECT_TRUE(Interactable(std::string(WHEEL) + "/SpinButton"));

    // The signed choice is now in place, so this call sends the confirmation, whose reply names
    // the prize just as a spin's reply does.
    engine::Task<void> second = wheel.WebSpin();
    ASSERT_TRUE(engine().RunUntil([&] { return second.IsDone(); }, 2000));
    const auto confirm = RequestsTo("/lucky-wheel/confirm-investment/");
    ASSERT_EQ(confirm.size(), 1u);
    // Compared as parsed JSON, so the order of the keys does not matter. The address, the message
    // and the signature each come from a different earlier step.
    EXPECT_EQ(nlohmann::json::parse(confirm[0].body),
              nlohmann::json::parse(
                  R"({"wallet_address":"0xabc","message":"sign me","message_signature":"0xsig123"})"));
    TurnUntilResult(wheel);
    // The amount joins the value and the type of the confirmed reward, 25 and PTS.
    EXPECT_EQ(Text(std::string(RESULT) + "/Amount"), "25 PTS");
    EXPECT_TRUE(WaitFor(dailyTasks, 1));
}

}  // namespace
}  // namespace vxc::testing
