// The incubator of the my-aliens screen: tile states, incubation, claiming, the hatch boosts and
// the slot purchase paid with coins, driven through name paths against the loopback server.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "collection/aliens/MyAliensScreen.h"
#include "collection/incubator/HatchBoostPopup.h"
#include "collection/incubator/IncubatorSection.h"
#include "engine/ui/Image.h"
#include "tests/collection/CollectionFixture.h"
#include "tests/collection/RecordingPlatform.h"

namespace vxc::testing {
namespace {

using engine::UI;
using T = GameScreenType;

// Each test fills the player's egg data with JSON built by EggJson and EggsJson, scripts the
// server's replies, opens the screen and then reads tiles and popups by their path. Replies arrive
// while frames run, so a test taps, waits with Until for a visible effect, and only then checks
// the texts, buttons and requests. IncubatorTest covers tiles, incubation and claims. BoostTest
// builds on it with scripted prices and a platform that records payments, so that what is charged
// can be compared with what is posted. Replies must be scripted before the tap that asks for them.
const std::string SCREEN = "Canvas/Spawn/MyAliensScreen";
const std::string BOOST = SCREEN + "/HatchBoostPopup";
const std::string HATCHED = SCREEN + "/EggHatchedPopup";
const std::string SLOT_POPUP = SCREEN + "/PurchaseSlotPopup";

// The time is written as a quoted string, while claimable and success go in without quotes, so
// "true", "false" and "null" become JSON literals. EggJson("e-1", "3600") is thus an egg with 3600
// seconds left of a 10 hour incubation.
std::string EggJson(const std::string& uid, const std::string& hatchedAt, int chance = 70, int hours = 10,
                    const std::string& claimable = "true", const std::string& name = "Yomamma",
                    const std::string& success = "null") {
    return R"({"uid":")" + uid + R"(","alien":{"name":")" + name + R"(","time_to_incubate":)" +
           std::to_string(hours) + R"(},"hatched_at_seconds":")" + hatchedAt + R"(","hatching_chance":)" +
           std::to_string(chance) + R"(,"is_claimable":)" + claimable + R"(,"success":)" + success + "}";
}

// Takes eggs already written by EggJson. The bought and the extra slots are separate numbers, and
// the tiles open for use follow their sum.
std::string EggsJson(const std::vector<std::string>& available, const std::vector<std::string>& progress,
                     int slots, int extra) {
    auto join = [](const std::vector<std::string>& items) {
        std::string out;
        // The comma goes before every item but the first, so an empty list yields a valid [] and
        // no trailing comma appears.
        for (std::size_t i = 0; i < items.size(); ++i) out += (i ? "," : "") + items[i];
        return out;
    };
    return R"({"eggs_available":[)" + join(available) + R"(],"eggs_progress":[)" + join(progress) +
           R"(],"total_incubator_slots":)" + std::to_string(slots) + R"(,"total_extra_incubator_slots":)" +
           std::to_string(extra) + "}";
}

class IncubatorTest : public CollectionFixture {
protected:
    IncubatorTest() {
        Timers();
        auto aliens = std::make_shared<AlienData>();
        aliens->MaxAliens = 4;
        Player().SetAlienData(aliens);
    }
    // Puts a new EggData in place of the old one. Tests also call this while the screen is open; a
    // frame has to run afterwards before the tiles show the new eggs.
    void SetEggs(const std::string& json) {
        Player().SetEggData(std::make_shared<EggData>(Parse<EggData>(json)));
    }
    // ASSERT_NE leaves only this helper when it fails, not the calling test, which would go on
    // without a screen. The two frames give the tiles time to be built before a test reads them.
    void OpenMyAliens() {
        ASSERT_NE(OpenScreen<MyAliensScreen>(T::MyAliens), nullptr) << UI::Dump();
        engine().RunFrames(2);
    }
    // Indexes start at 0, so Tile(2) is the third tile.
    static std::string Tile(int index) { return SCREEN + "/Incubator/Slots/Slot" + std::to_string(index); }
    static IncubatorSlotType State(int index) { return UI::Find<IncubatorSlot>(Tile(index)).SlotType(); }
    static float Bar(int index) {
        return UI::Find<engine::Image>(Tile(index) + "/ProgressBar/Fill").fillAmount();
    }
};

TEST_F(IncubatorTest, TileStatesFollowTheEggsAndTheBoughtSlots) {
    // Two bought slots and one extra make three usable tiles: the egg in progress takes tile 0,
    // tiles 1 and 2 stay empty, and tile 3 is beyond the count and locked.
    SetEggs(EggsJson({EggJson("a-1", "")}, {EggJson("e-1", "3600")}, 2, 1));
    OpenMyAliens();
    EXPECT_EQ(State(0), IncubatorSlotType::Hatching);
    EXPECT_EQ(State(1), IncubatorSlotType::Unlocked);
    EXPECT_EQ(State(2), IncubatorSlotType::Unlocked);
    EXPECT_EQ(State(3), IncubatorSlotType::Locked);
    // The blanks at both ends belong to the caption. One egg takes the singular; the loop below
    // checks that zero takes the plural.
    EXPECT_EQ(UI::ReadText(SCREEN + "/Incubator/EggsAvailableText"), " 1 EGG AVAILABLE ");
    EXPECT_EQ(UI::ReadText(Tile(0) + "/TimerText"), "1h 0m 0s") << UI::Dump();
    EXPECT_EQ(UI::Find<engine::Image>(Tile(0) + "/Picture").sprite(), "egg_yomamma");
    EXPECT_EQ(UI::ReadText(Tile(1) + "/SlotText"), "START");
    EXPECT_EQ(UI::ReadText(Tile(1) + "/InsideText"), "EMPTY");
    EXPECT_EQ(UI::ReadText(Tile(3) + "/SlotText"), "LOCKED");
    // The golden frame from the third tile on, while unlocked or hatching.
    EXPECT_EQ(UI::Find<engine::Image>(Tile(1) + "/Frame").sprite(), IncubatorSlot::DEFAULT_FRAME_SPRITE);
    EXPECT_EQ(UI::Find<engine::Image>(Tile(2) + "/Frame").sprite(), IncubatorSlot::GOLDEN_FRAME_SPRITE);
    EXPECT_EQ(UI::Find<engine::Image>(Tile(3) + "/Frame").sprite(), IncubatorSlot::DEFAULT_FRAME_SPRITE);

    // Texts that are no whole number of at least 1 mean finished.
    struct Case {
        // The raw text the server would send, and the state tile 0 must then show.
        std::string hatchedAt;
        IncubatorSlotType state;
    };
    // "0" and "-4" are too small, "12.5" is not whole and "" holds no number, so all four count as
    // finished. "+7" does not: a leading plus sign is accepted and leaves 7 seconds to run.
    for (const Case& c : std::vector<Case>{{"0", IncubatorSlotType::HatchingDone},
                                           {"", IncubatorSlotType::HatchingDone},
                                           {"12.5", IncubatorSlotType::HatchingDone},
                                           {"-4", IncubatorSlotType::HatchingDone},
                                           {"+7", IncubatorSlotType::Hatching}}) {
        // Three eggs in progress meet only two slots here, so e-3 lands on tile 2, which has not
        // been bought.
        SetEggs(EggsJson({}, {EggJson("e-1", c.hatchedAt), EggJson("e-2", "5"), EggJson("e-3", "5")}, 2, 0));
        engine().RunFrame();
        EXPECT_EQ(State(0), c.state) << "\"" << c.hatchedAt << "\"";
        EXPECT_EQ(State(2), IncubatorSlotType::Hatching)
            << "eggs in progress fill tiles past the bought slots";
        EXPECT_EQ(UI::ReadText(SCREEN + "/Incubator/EggsAvailableText"), " 0 EGGS AVAILABLE ");
    }
    // Tile 2 still holds e-3 from the last round, so the golden frame goes with the position and
    // the hatching state, not with having paid for the slot.
    EXPECT_EQ(UI::Find<engine::Image>(Tile(2) + "/Frame").sprite(), IncubatorSlot::GOLDEN_FRAME_SPRITE);
    SetEggs(EggsJson({}, {EggJson("e-1", "0")}, 2, 0));
    engine().RunFrame();
    EXPECT_EQ(UI::ReadText(Tile(0) + "/SlotText"), "CLAIM");
    EXPECT_EQ(UI::Find<engine::Text>(Tile(0) + "/SlotText").color(), IncubatorSlot::ORANGE_TEXT_COLOR);
    EXPECT_FLOAT_EQ(Bar(0), 1.0f);
}

TEST_F(IncubatorTest, TheBarShowsTheRecordAndTheTileFinishesWhenTheTimerRunsOut) {
    // 10 hours with 5 left: half way; the bar holds still while the countdown runs.
    SetEggs(EggsJson({}, {EggJson("e-1", "18000"), EggJson("e-2", "2", 70, 0)}, 2, 0));
    OpenMyAliens();
    EXPECT_FLOAT_EQ(Bar(0), 0.5f);
    EXPECT_FLOAT_EQ(Bar(1), 1.0f) << "no incubation time counts as done";
    engine().RunFor(2.5);
    // A bar that followed the timer would now stand near 0.50007, which the float comparison tells
    // apart from 0.5.
    EXPECT_FLOAT_EQ(Bar(0), 0.5f);
    // The second egg's 2 s ran out: the tile turns to claiming by itself.
    engine().RunFor(2.0);
    EXPECT_EQ(State(1), IncubatorSlotType::HatchingDone);
    EXPECT_EQ(UI::ReadText(Tile(1) + "/SlotText"), "CLAIM");
    EXPECT_EQ(State(0), IncubatorSlotType::Hatching);
}

TEST_F(IncubatorTest, ANonClaimableEggIsLockedAndOneWithoutTheFlagHasNoTap) {
    // Both eggs have an hour left and differ only in is_claimable: false for the first, null for
    // the second. The two cases must not be merged, since false shows the lock over a visible
    // background and null hides the background.
    SetEggs(EggsJson({}, {EggJson("e-1", "3600", 70, 10, "false"), EggJson("e-2", "3600", 70, 10, "null")}, 2,
                     0));
    OpenMyAliens();
    EXPECT_FALSE(Interactable(Tile(0)));
    EXPECT_TRUE(Shown(Tile(0) + "/LockedImage"));
    EXPECT_TRUE(Shown(Tile(0) + "/Background"));
    // Click reports false for an object that cannot be pressed, so this checks the tap itself and
    // not only the look of the tile.
    EXPECT_FALSE(UI::Click(Tile(0)));
    EXPECT_FALSE(Shown(Tile(1) + "/Background"));
    // The result of the tap is left open, as only its effect counts. The three frames give a popup
    // the time to appear before its absence is checked.
    UI::Click(Tile(1));
    engine().RunFrames(3);
    EXPECT_FALSE(UI::TryFindObject(BOOST)) << UI::Dump();
}

TEST_F(IncubatorTest, AnEggIsIncubatedFromTheIncubatorScreen) {
    // The two eggs differ in chance and hours, so the 48h and 30% read from the popup prove that
    // the first one was picked.
    SetEggs(EggsJson({EggJson("a-1", "", 30, 48), EggJson("a-2", "", 40, 2)}, {}, 2, 0));
    // The reply is the same egg, now with its full time left: 48 x 3600 = 172800 seconds.
    server.Script("PATCH", "/matches/eggs/a-1/", Reply(200, EggJson("a-1", "172800", 30, 48)));
    OpenMyAliens();
    ASSERT_TRUE(UI::Click(Tile(0)));
    engine().RunFrames(2);
    const std::string incubator = "Canvas/Spawn/EggSelectionScreen";
    ASSERT_TRUE(Shown(incubator)) << UI::Dump();
    // A path without an index picks the first of several children with the same name, here the
    // slot of a-1.
    ASSERT_TRUE(UI::Click(incubator + "/Scroll/Content/EggSelectSlot"));
    const std::string popup = incubator + "/EggHatchPopup";
    ASSERT_TRUE(Shown(popup)) << UI::Dump();
    EXPECT_EQ(UI::ReadText(popup + "/AlienNameText"), "YOMAMMA");
    EXPECT_EQ(UI::ReadText(popup + "/IncubatingText"), "DURATION OF INCUBATION: 48h");
    EXPECT_EQ(UI::ReadText(popup + "/HatchChanceText"), "CHANCE OF HATCH: 30%");
    EXPECT_EQ(UI::Find<engine::Image>(popup + "/EggImage").sprite(), "egg_yomamma");

    ASSERT_TRUE(UI::Click(popup + "/StartButton"));
    // The button goes off with the tap, before any reply, so that one egg is not sent twice.
    EXPECT_FALSE(Interactable(popup + "/StartButton"));
    // The selection screen goes by itself once the server has accepted the egg; the test taps
    // nothing to close it.
    ASSERT_TRUE(Until([&] { return !UI::TryFindObject(incubator); })) << UI::Dump();
    engine().RunFrames(2);
    auto sent = RequestsTo("PATCH", "/matches/eggs/a-1/");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].body, R"({"uid":"a-1"})");
    ASSERT_TRUE(Shown(SCREEN)) << UI::Dump();
    EXPECT_EQ(State(0), IncubatorSlotType::Hatching);
    // Two eggs were available and a-1 has moved to tile 0, which leaves one. The count and the
    // tile must change together.
    EXPECT_EQ(UI::ReadText(SCREEN + "/Incubator/EggsAvailableText"), " 1 EGG AVAILABLE ");
    // The countdown is registered under the egg's uid, which is the key to use when looking for
    // the timer of one egg.
    EXPECT_NE(Timers().GetTimerById(TimerType::EggHatch, "a-1"), nullptr);
}

TEST_F(IncubatorTest, AFailedIncubationKeepsThePopupAndItsButton) {
    SetEggs(EggsJson({EggJson("a-1", "")}, {}, 2, 0));
    server.Script("PATCH", "/matches/eggs/a-1/", Reply(500, "boom"));
    OpenMyAliens();
    UI::Click(Tile(0));
    engine().RunFrames(2);
    const std::string popup = "Canvas/Spawn/EggSelectionScreen/EggHatchPopup";
    // This result needs no check of its own: without the popup the tap on StartButton in the next
    // step fails the test.
    UI::Click("Canvas/Spawn/EggSelectionScreen/Scroll/Content/EggSelectSlot");
    ASSERT_TRUE(UI::Click(popup + "/StartButton"));
    ASSERT_TRUE(Until([] { return !ErrorTexts().empty(); }));
    EXPECT_TRUE(Interactable(popup + "/StartButton"));
    // The egg must leave the available list only after the server has agreed, so after a 500 it is
    // still there and can be tried again.
    EXPECT_EQ(Player().GetEggData()->EggsAvailable->size(), 1u);
}

TEST_F(IncubatorTest, AClaimShowsTheVerdictAndRefreshesInOrder) {
    // One verdict of the server, with success as a JSON literal, and what the popup must show and
    // refetch for it. The order of refreshes matters, because the whole list is compared.
    struct Case {
        std::string success;
        std::string upper, lower, button, picture;
        std::vector<std::string> refreshes;
    };
    // An egg that hatched also refetches the aliens and the arenas, and does so before the eggs.
    // One that did not hatch, where success is null, refetches only the eggs and the daily tasks.
    const std::vector<Case> cases = {
        {"true",
         "CONGRATULATIONS",
         "YOMAMMA HATCHED",
         "ADD TO \nMY ALIENS",
         "alien_fight_yomamma",
         {"/matches/aliens/", "/matches/battle-arenas/", "/matches/eggs/", "/daily-tasks/"}},
        {"null",
         "URGH GROSS!!!",
         "YOMAMMA DID NOT HATCH",
         "BETTER LUCK NEXT TIME",
         "egg_yomamma",
         {"/matches/eggs/", "/daily-tasks/"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.success);
        SetEggs(EggsJson({}, {EggJson("e-1", "0")}, 2, 0));
        server.Script("PATCH", "/matches/eggs/e-1/result/",
                      Reply(200, EggJson("e-1", "0", 70, 10, "true", "Yomamma", c.success)));
        // The refetched data holds no eggs, so tile 0 can turn to Unlocked only if the tiles are
        // rebuilt from this reply.
        server.Script("GET", "/matches/eggs/", Reply(200, EggsJson({}, {}, 2, 0)));
        OpenMyAliens();
        // Taken just before the tap, so this number is also the index that the claim request will
        // have in the list of requests.
        std::size_t before = server.RequestCount();
        ASSERT_TRUE(UI::Click(Tile(0)));
        ASSERT_TRUE(Until([] { return Shown(HATCHED); })) << UI::Dump();
        EXPECT_EQ(UI::ReadText(HATCHED + "/UpperText"), c.upper);
        EXPECT_EQ(UI::ReadText(HATCHED + "/LowerText"), c.lower);
        EXPECT_EQ(UI::ReadText(HATCHED + "/Button"), c.button);
        EXPECT_FALSE(Shown(HATCHED + "/LoadingWheel"));
        ASSERT_TRUE(UI::Click(HATCHED + "/Button"));
        // The paths are compared as soon as the popup is gone, without another wait, so the
        // refreshes must have been sent before it closes.
        ASSERT_TRUE(Until([] { return !UI::TryFindObject(HATCHED); })) << UI::Dump();
        std::vector<std::string> paths;
        auto requests = server.Requests();
        // Starting at before + 1 skips the claim itself. The maintenance request is filtered out
        // because it is not one of the refreshes a claim causes.
        for (std::size_t i = before + 1; i < requests.size(); ++i) {
            if (requests[i].path != "/maintenance/variables/") paths.push_back(requests[i].path);
        }
        EXPECT_EQ(paths, c.refreshes);
        EXPECT_EQ(State(0), IncubatorSlotType::Unlocked) << "the refetched eggs rebuild the tiles";
        // The next case needs a screen built from its own eggs, so this one is closed and given
        // two frames to go away.
        controller->GetRegisteredScreen(T::MyAliens)->CloseScreen();
        engine().RunFrames(2);
    }
}

TEST_F(IncubatorTest, ARefusedClaimLeavesTheTile) {
    SetEggs(EggsJson({}, {EggJson("e-1", "0")}, 2, 0));
    server.Script("PATCH", "/matches/eggs/e-1/result/", Reply(400, R"({"detail":"not yet"})"));
    OpenMyAliens();
    ASSERT_TRUE(UI::Click(Tile(0)));
    ASSERT_TRUE(Until([] { return !ErrorTexts().empty(); }));
    // The text names the service, the call and the HTTP status; the "not yet" of the reply does
    // not appear in it.
    EXPECT_EQ(ErrorTexts()[0],
              "[AlienInventoryService] ClaimHatchedEgg: Request failed with HTTP status 400");
    EXPECT_FALSE(UI::TryFindObject(HATCHED));
    // After the refusal the egg is still finished and unclaimed, so the tile must go on offering
    // the claim.
    EXPECT_EQ(State(0), IncubatorSlotType::HatchingDone);
}

// A claim on its way keeps its tile off: a second tap sends no second claim and opens no
// second result popup; a refused claim gives the tile back.
TEST_F(IncubatorTest, OneClaimAtATimePerEgg) {
    // The 150 ms keep the first claim under way while the second one is raised.
    ScriptedReply slow = Reply(400, R"({"detail":"not yet"})");
    slow.delay = std::chrono::milliseconds(150);
    server.ScriptSequence("PATCH", "/matches/eggs/e-1/result/",
                          {slow, Reply(200, EggJson("e-1", "0", 70, 10, "true", "Yomamma", "true"))});
    SetEggs(EggsJson({}, {EggJson("e-1", "0")}, 2, 0));
    OpenMyAliens();
    ASSERT_TRUE(UI::Click(Tile(0)));
    EXPECT_FALSE(Interactable(Tile(0)));
    // The tile is off, so a tap would prove nothing. Raising its event directly checks that the
    // claim behind the button also refuses an egg that is already on its way.
    UI::Find<IncubatorSlot>(Tile(0)).OnEggClaim.Invoke(*UI::Find<IncubatorSlot>(Tile(0)).SlotEgg());
    ASSERT_TRUE(Until([] { return !ErrorTexts().empty(); }));
    // Three more frames, so that a wrongly sent second claim or its error would show up in the
    // counts below.
    engine().RunFrames(3);
    EXPECT_EQ(RequestsTo("PATCH", "/matches/eggs/e-1/result/").size(), 1u);
    EXPECT_EQ(ErrorTexts().size(), 1u);
    EXPECT_TRUE(Interactable(Tile(0))) << "refused: the tile can be tapped again";

    ASSERT_TRUE(UI::Click(Tile(0)));
    // The second tap follows at once, without a frame between, and its result is ignored. What
    // matters is that the total rises from 1 to 2 requests and not to 3.
    UI::Click(Tile(0));
    ASSERT_TRUE(Until([] { return Shown(HATCHED); })) << UI::Dump();
    engine().RunFrames(5);
    EXPECT_EQ(RequestsTo("PATCH", "/matches/eggs/e-1/result/").size(), 2u);
    // A lookup by path would find the first popup and hide a second one, so the children are
    // counted one by one.
    int popups = 0;
    engine::GameObject& screen = UI::FindObject(SCREEN);
    for (int i = 0; i < screen.childCount(); ++i) popups += screen.GetChild(i).name() == "EggHatchedPopup";
    EXPECT_EQ(popups, 1);
}

TEST_F(IncubatorTest, ATileLeftByItsEggShowsNoCountdown) {
    SetEggs(EggsJson({}, {EggJson("e-1", "100")}, 2, 0));
    OpenMyAliens();
    // 100 seconds are shown as 1m 40s, without an hours part.
    EXPECT_EQ(UI::ReadText(Tile(0) + "/TimerText"), "1m 40s");
    SetEggs(EggsJson({}, {}, 2, 0));
    // Two seconds are enough for a countdown that still ran to write its text again, so the empty
    // TimerText shows that the tile has let go of the old egg.
    engine().RunFor(2.0);
    EXPECT_EQ(State(0), IncubatorSlotType::Unlocked);
    EXPECT_EQ(UI::ReadText(Tile(0) + "/TimerText"), "");
    EXPECT_EQ(UI::ReadText(Tile(0) + "/SlotText"), "START");
}

// The platform member is initialised before the constructor body runs, so the recorder is in place
// before the prices are scripted and before any test can pay.
class BoostTest : public IncubatorTest {
protected:
    BoostTest() { SetUpPrices(); }
    // A method of its own, because the price error test has to bring both replies back between its
    // cases. The 42.7 minutes are broken on purpose: caption and purchase must both use 42. The
    // web and mobile amounts differ so that a mix-up of the two shows.
    void SetUpPrices() {
        server.Script(
            "GET", "/transactions/price/egg/e-1/",
            Reply(
                200,
                R"({"price":1.0,"mobile_price":2.0,"minutes":42.7,"unit_amount":1.0,"mobile_unit_amount":2.0})"));
        server.Script("GET", "/transactions/price/egg-chance/e-1/",
                      Reply(200, R"({"price":3.0,"mobile_price":5.0,"max_steps":3})"));
    }
    // Closes the error popups read so far.
    static void ClearErrors() {
        engine::GameObject& spawn = UI::FindObject(SPAWN);
        // The loop counts upwards while it destroys, so it relies on Destroy leaving the child
        // list unchanged until a later frame.
        for (int i = 0; i < spawn.childCount(); ++i) {
            if (spawn.GetChild(i).GetComponent<ErrorPopup>()) engine::Object::Destroy(&spawn.GetChild(i));
        }
    }
    // The popup becomes visible before its captions are filled, so the wait also asks for the
    // chance text. A test that wants to see the popup before its prices must open it by hand. The
    // default 2550 seconds are 42 minutes and 30 seconds.
    void OpenBoost(int chance, const std::string& seconds = "2550", const std::string& name = "Yomamma") {
        SetEggs(EggsJson({}, {EggJson("e-1", seconds, chance, 10, "true", name)}, 2, 0));
        OpenMyAliens();
        ASSERT_TRUE(UI::Click(Tile(0)));
        ASSERT_TRUE(Until([] { return Shown(BOOST) && !UI::ReadText(BOOST + "/HatchChanceText").empty(); }))
            << UI::Dump();
    }
    std::shared_ptr<RecordingPlatform> platform = RecordingPlatform::Install();
};

TEST_F(BoostTest, TheCaptionsAndStepsFollowTheChanceAndTheTimeLeft) {
    OpenBoost(70);
    EXPECT_EQ(UI::ReadText(BOOST + "/IncubatingText"), "YOMAMMA EGG INCUBATING");
    EXPECT_EQ(UI::ReadText(BOOST + "/HatchChanceText"), "CHANCE OF HATCH: 70%");
    // What the boost pays: the reply's 42 whole minutes at 2 a minute.
    EXPECT_EQ(Raw(BOOST + "/TimeBoostText"), "BOOST TIME <br> <color=#7E27B3>42m = 84 GLIMB-X</color>");
    // The first step is offered at once: 70 + 10 = 80% for one step at the mobile price of 5.
    EXPECT_EQ(Raw(BOOST + "/ChanceBoostText"), "BOOST CHANCE <br> <color=#7E27B3>80% = 5 GLIMB-X</color>");
    EXPECT_FALSE(Interactable(BOOST + "/DecreaseChanceButton"));
    EXPECT_TRUE(Interactable(BOOST + "/IncreaseChanceButton"));
    UI::Click(BOOST + "/IncreaseChanceButton");
    UI::Click(BOOST + "/IncreaseChanceButton");
    // Two taps lead from step 1 to step 3: 70 + 3 x 10 = 100% for 3 x 5 = 15. Here both the full
    // chance and max_steps are reached, so the increase button goes off.
    EXPECT_EQ(Raw(BOOST + "/ChanceBoostText"), "BOOST CHANCE <br> <color=#7E27B3>100% = 15 GLIMB-X</color>");
    EXPECT_FALSE(Interactable(BOOST + "/IncreaseChanceButton"));
    EXPECT_TRUE(Interactable(BOOST + "/DecreaseChanceButton"));
    EXPECT_TRUE(Interactable(BOOST + "/BuyChanceButton"));
    // Time steps ask for the price again; the step buttons stop at 1 and 10.
    EXPECT_FALSE(Interactable(BOOST + "/DecreaseTimeButton"));
    // Opening the popup has already asked for the price, so the loop counts from here: after tap i
    // the total must be asked + i + 1.
    std::size_t asked = RequestsTo("GET", "/transactions/price/egg/e-1/").size();
    for (int i = 0; i < 9; ++i) {
        ASSERT_TRUE(UI::Click(BOOST + "/IncreaseTimeButton")) << i;
        ASSERT_TRUE(
            Until([&] { return RequestsTo("GET", "/transactions/price/egg/e-1/").size() == asked + i + 1; }));
        // The request can be counted before its reply has been handled, so a few frames run before
        // the next tap.
        engine().RunFrames(3);
    }
    EXPECT_EQ(UI::Find<HatchBoostPopup>(BOOST).TimeStep(), 10);
    // Set once the last price reply is in.
    EXPECT_TRUE(Until([] { return !Interactable(BOOST + "/IncreaseTimeButton"); }));
    EXPECT_TRUE(Interactable(BOOST + "/DecreaseTimeButton"));

    // A new reply is a new caption: the one a payment now pays.
    server.Script("GET", "/transactions/price/egg/e-1/",
                  Reply(200, R"({"mobile_price":20.0,"minutes":10.0,"mobile_unit_amount":2.0})"));
    ASSERT_TRUE(UI::Click(BOOST + "/DecreaseTimeButton"));
    ASSERT_TRUE(Until([] {
        return Raw(BOOST + "/TimeBoostText").find("10m = 20 GLIMB-X") != std::string::npos;
    })) << Raw(BOOST + "/TimeBoostText");
}

// Before the prices are in nothing steps or pays: a chance step of 0 would send a multiplier of 0.
TEST_F(BoostTest, TheStepsAndPurchasesWaitForThePrices) {
    // The time price comes at once and the chance price 200 ms later, which leaves a window in
    // which the popup is visible but not fully priced.
    ScriptedReply slow = Reply(200, R"({"price":3.0,"mobile_price":5.0,"max_steps":3})");
    slow.delay = std::chrono::milliseconds(200);
    server.Script("GET", "/transactions/price/egg-chance/e-1/", slow);
    server.Script("POST", "/transactions/coins/", Reply(200, "{}"));
    server.Script("GET", "/matches/eggs/", Reply(200, EggsJson({}, {EggJson("e-1", "2550", 80)}, 2, 0)));
    SetEggs(EggsJson({}, {EggJson("e-1", "2550", 70)}, 2, 0));
    OpenMyAliens();
    ASSERT_TRUE(UI::Click(Tile(0)));
    ASSERT_TRUE(Until([] { return Shown(BOOST); }));
    // The methods are called directly below, since buttons that are off would swallow the taps and
    // leave the checks inside the methods untested.
    auto& popup = UI::Find<HatchBoostPopup>(BOOST);
    for (const char* button : {"DecreaseChanceButton", "IncreaseChanceButton", "BuyChanceButton",
                               "IncreaseTimeButton", "DecreaseTimeButton", "BuyTimeButton"}) {
        EXPECT_FALSE(Interactable(BOOST + "/" + button)) << button;
    }
    popup.DecreaseChance();
    popup.BoostChance();
    EXPECT_EQ(popup.ChanceStep(), 1);
    ASSERT_TRUE(Until([] { return Interactable(BOOST + "/BuyChanceButton"); })) << UI::Dump();
    // The early BoostChance call must not be kept and carried out later: even now that the price
    // is in, nothing has been paid.
    EXPECT_TRUE(platform->payments.empty());

    // Once priced, the step never goes below 1.
    EXPECT_FALSE(Interactable(BOOST + "/DecreaseChanceButton"));
    popup.DecreaseChance();
    EXPECT_EQ(popup.ChanceStep(), 1);
    EXPECT_EQ(Raw(BOOST + "/ChanceBoostText"), "BOOST CHANCE <br> <color=#7E27B3>80% = 5 GLIMB-X</color>");
    ASSERT_TRUE(UI::Click(BOOST + "/BuyChanceButton"));
    ASSERT_TRUE(Until([&] { return !RequestsTo("POST", "/transactions/coins/").empty(); }));
    // The kind of alien is part of tx_type, and Yomamma counts as common. The multiplier is the
    // number of steps, not the percentage.
    EXPECT_EQ(RequestsTo("POST", "/transactions/coins/")[0].body,
              R"({"tx_type":"egg_boost_chance_common","multiplier":1,"egg":"e-1"})");
}

// A price that cannot be had turns off what it would pay for, and says why.
TEST_F(BoostTest, APriceErrorTurnsOffItsPurchase) {
    // One price request that fails, the buttons this must turn off and the buttons that must go on
    // working because the other price did arrive.
    struct Case {
        std::string path;
        std::vector<std::string> off, on;
    };
    for (const Case& c : std::vector<Case>{
             {"/transactions/price/egg/e-1/", {"BuyTimeButton"}, {"BuyChanceButton", "IncreaseChanceButton"}},
             {"/transactions/price/egg-chance/e-1/",
              {"BuyChanceButton", "IncreaseChanceButton", "DecreaseChanceButton"},
              {"BuyTimeButton"}}}) {
        SCOPED_TRACE(c.path);
        // The case before left one of the prices failing, so both are scripted again before the
        // next one is broken.
        BoostTest::SetUpPrices();
        server.Script("GET", c.path, Reply(500, "down"));
        SetEggs(EggsJson({}, {EggJson("e-1", "2550", 70)}, 2, 0));
        OpenMyAliens();
        ASSERT_TRUE(UI::Click(Tile(0)));
        ASSERT_TRUE(Until([] { return Shown(BOOST) && !ErrorTexts().empty(); }));
        // The error may come before the other price has been handled, so the captions are awaited
        // too before the buttons are read.
        ASSERT_TRUE(Until([] { return !UI::ReadText(BOOST + "/HatchChanceText").empty(); }));
        for (const std::string& button : c.off) EXPECT_FALSE(Interactable(BOOST + "/" + button)) << button;
        for (const std::string& button : c.on) EXPECT_TRUE(Interactable(BOOST + "/" + button)) << button;
        UI::Find<HatchBoostPopup>(BOOST).Close();
        controller->GetRegisteredScreen(T::MyAliens)->CloseScreen();
        engine().RunFrames(3);
        // The next case waits for an error to appear, and one left over from this case would end
        // that wait too early.
        ClearErrors();
    }
    EXPECT_TRUE(platform->payments.empty());

    // The slot popup: the error, and a buy that pays nothing.
    server.Script("GET", "/transactions/price/incubator-slot/", Reply(500, "down"));
    SetEggs(EggsJson({}, {}, 2, 0));
    OpenMyAliens();
    // With two slots and no extra ones tile 3 is locked, and a tap on a locked tile opens the
    // purchase.
    ASSERT_TRUE(UI::Click(Tile(3)));
    ASSERT_TRUE(Until([] { return Shown(SLOT_POPUP) && !ErrorTexts().empty(); }));
    UI::Click(SLOT_POPUP + "/BuyButton");
    engine().RunFrames(3);
    EXPECT_TRUE(platform->payments.empty());
    EXPECT_TRUE(RequestsTo("POST", "/transactions/coins/").empty());
}

TEST_F(BoostTest, FullChanceAndUnknownSpeciesCannotBeBoosted) {
    OpenBoost(100);
    EXPECT_FALSE(Interactable(BOOST + "/BuyChanceButton"));
    EXPECT_FALSE(Interactable(BOOST + "/IncreaseChanceButton"));
    UI::Find<HatchBoostPopup>(BOOST).Close();
    controller->GetRegisteredScreen(T::MyAliens)->CloseScreen();
    engine().RunFrames(2);

    // The chance is below 100 here, so the missing species is a separate reason for the buttons to
    // be off.
    OpenBoost(95, "2550", "Nobody");
    EXPECT_FALSE(Interactable(BOOST + "/BuyChanceButton")) << "no species member, nothing to pay for";
    EXPECT_FALSE(Interactable(BOOST + "/IncreaseChanceButton"));
    UI::Click(BOOST + "/BuyChanceButton");
    // The direct call skips the button, so the method itself must also refuse to pay for a species
    // it does not know.
    UI::Find<HatchBoostPopup>(BOOST).BoostChance();
    EXPECT_TRUE(platform->payments.empty());
}

TEST_F(BoostTest, ATimeBoostPaysTheUnitPriceForWholeMinutesThenTheEggIsClaimed) {
    server.Script("POST", "/transactions/coins/", Reply(200, "{}"));
    server.Script("PATCH", "/matches/eggs/e-1/result/",
                  Reply(200, EggJson("e-1", "0", 70, 10, "true", "Yomamma", "true")));
    OpenBoost(70);
    bool paid = false;
    // Declared after paid and therefore destroyed before it, so the handler never writes to a flag
    // that is gone.
    engine::Subscription succeeded(TransactionEvents::OnTransactionSucceeded,
                                   [&](GlobalConstants::TransactionType) { paid = true; });
    ASSERT_TRUE(UI::Click(BOOST + "/BuyTimeButton"));
    EXPECT_FALSE(Interactable(BOOST + "/BuyTimeButton")) << "off from the tap";
    EXPECT_FALSE(UI::Click(BOOST + "/BuyTimeButton"));
    ASSERT_TRUE(Until([&] { return !RequestsTo("POST", "/transactions/coins/").empty(); }));
    ASSERT_EQ(platform->payments.size(), 1u);
    EXPECT_EQ(platform->payments[0].kind, "time");
    // The 42.7 minutes of the price reply are cut to 42. The price beside it is the amount for one
    // minute, not the total of 84, so the two must be multiplied to get what the caption shows.
    EXPECT_EQ(platform->payments[0].multiplier, 42);
    EXPECT_FLOAT_EQ(platform->payments[0].price, 2.0f);
    EXPECT_EQ(RequestsTo("POST", "/transactions/coins/")[0].body,
              R"({"tx_type":"egg_boost_time","multiplier":42,"egg":"e-1"})");
    // Paid: until the timer reports its end the time is not offered again.
    ASSERT_TRUE(Until([&] { return paid; }));
    engine().RunFrames(2);
    ASSERT_TRUE(UI::TryFindObject(BOOST));
    EXPECT_FALSE(Interactable(BOOST + "/BuyTimeButton"));
    // The timer runs out, its end comes, the popup goes and the egg is claimed.
    ASSERT_TRUE(Until([] { return Shown(HATCHED); })) << UI::Dump();
    EXPECT_FALSE(UI::TryFindObject(BOOST));
    EXPECT_EQ(UI::ReadText(HATCHED + "/UpperText"), "CONGRATULATIONS");
}

TEST_F(BoostTest, NotEnoughCoinsShowsTheErrorAndTheButtonWorksAgain) {
    server.Script("POST", "/transactions/coins/", Reply(400, R"({"detail":"Not enough coins"})"));
    OpenBoost(70);
    ASSERT_TRUE(UI::Click(BOOST + "/BuyTimeButton"));
    // Here the detail of the reply reaches the player, unlike a refused claim, which shows only
    // the status.
    ASSERT_TRUE(Until([] { return HasError("Not enough coins"); })) << ::testing::PrintToString(ErrorTexts());
    engine().RunFrames(2);

    EXPECT_TRUE(Interactable(BOOST + "/BuyTimeButton"));
    EXPECT_TRUE(Shown(BOOST));
    // Another popup's outcome does not touch this one.
    ASSERT_TRUE(UI::Click(BOOST + "/BuyChanceButton"));
    EXPECT_FALSE(Interactable(BOOST + "/BuyChanceButton"));
    // Transaction events go to every listener and carry only a type. An alien revive that failed
    // and a slot that was bought are not this popup's purchases, so its button must stay off until
    // its own reply comes.
    TransactionEvents::OnTransactionFailedInvoke(GlobalConstants::TransactionType::TX_TYPE_ALIEN_REVIVE);
    TransactionEvents::OnTransactionSucceededInvoke(GlobalConstants::TransactionType::TX_TYPE_INCUBATOR_SLOT);
    EXPECT_FALSE(Interactable(BOOST + "/BuyChanceButton"));
    // One error is left from the time boost; the second is the refusal of this chance boost.
    ASSERT_TRUE(Until([] { return ErrorTexts().size() == 2; }));
    engine().RunFrames(2);
    EXPECT_TRUE(Interactable(BOOST + "/BuyChanceButton"));
}

TEST_F(BoostTest, AChanceBoostPaysPerStepAndShowsTheRefetchedEgg) {
    server.Script("POST", "/transactions/coins/", Reply(200, "{}"));
    // The first refetch returns the egg with its raised chance, the second no longer contains it.
    // Each successful boost uses up one of these replies.
    server.ScriptSequence(
        "GET", "/matches/eggs/",
        {Reply(200, EggsJson({}, {EggJson("e-1", "2550", 90)}, 2, 0)), Reply(200, EggsJson({}, {}, 2, 0))});
    OpenBoost(70);
    UI::Click(BOOST + "/IncreaseChanceButton");
    ASSERT_TRUE(UI::Click(BOOST + "/BuyChanceButton"));
    // The popup is looked up on every try before its text is read, so the wait also holds if it is
    // missing for a moment.
    ASSERT_TRUE(Until([] {
        return UI::TryFindObject(BOOST) && UI::ReadText(BOOST + "/HatchChanceText") == "CHANCE OF HATCH: 90%";
    })) << UI::Dump();
    ASSERT_EQ(platform->payments.size(), 1u);
    EXPECT_EQ(platform->payments[0].kind, "chance");
    // Two steps are 20 points, from 70 to 90%, and are sent as 2. The price stays that of a single
    // step, 5 and not 10.
    EXPECT_EQ(platform->payments[0].multiplier, 2);
    EXPECT_FLOAT_EQ(platform->payments[0].price, 5.0f);
    EXPECT_EQ(UI::Find<HatchBoostPopup>(BOOST).ChanceStep(), 1) << "a fresh popup state";
    // From the refetched 90% one step leads to 100%, again for 5; the old chance of 70 and the old
    // step of 2 must both be gone.
    EXPECT_EQ(Raw(BOOST + "/ChanceBoostText"), "BOOST CHANCE <br> <color=#7E27B3>100% = 5 GLIMB-X</color>");
    EXPECT_TRUE(Interactable(BOOST + "/BuyChanceButton"));

    // The next boost finds the egg gone from the refetched list: the popup closes.
    ASSERT_TRUE(UI::Click(BOOST + "/BuyChanceButton"));
    ASSERT_TRUE(Until([] { return !UI::TryFindObject(BOOST); })) << UI::Dump();
    EXPECT_TRUE(ErrorTexts().empty());
}

TEST_F(BoostTest, ASlotIsBoughtWithCoinsAndThePopupClosesAfterTheRefetch) {
    server.Script("GET", "/transactions/price/incubator-slot/",
                  Reply(200, R"({"price":7.0,"mobile_price":150.0})"));
    // The refetch grants a third slot but is held back for 150 ms, long enough to see the popup
    // wait for it.
    ScriptedReply slowEggs = Reply(200, EggsJson({}, {}, 3, 0));
    slowEggs.delay = std::chrono::milliseconds(150);
    server.ScriptSequence("POST", "/transactions/coins/",
                          {Reply(400, R"({"detail":"Not enough coins"})"), Reply(200, "{}")});
    server.Script("GET", "/matches/eggs/", slowEggs);
    SetEggs(EggsJson({}, {}, 2, 0));
    OpenMyAliens();
    ASSERT_TRUE(UI::Click(Tile(3)));
    // "Buy now" alone is the label before the price is in, so the wait is for any other text.
    ASSERT_TRUE(
        Until([] { return Shown(SLOT_POPUP) && UI::ReadText(SLOT_POPUP + "/BuyButton") != "Buy now"; }));
    EXPECT_EQ(Raw(SLOT_POPUP + "/BuyButton/Label"), "Buy now <br> <color=#FFD600FF>150 $GLIMB </color>");

    ASSERT_TRUE(UI::Click(SLOT_POPUP + "/BuyButton"));
    EXPECT_FALSE(Interactable(SLOT_POPUP + "/BuyButton"));
    ASSERT_TRUE(Until([] { return !ErrorTexts().empty(); }));
    engine().RunFrames(2);
    EXPECT_TRUE(Interactable(SLOT_POPUP + "/BuyButton")) << "usable again after the refusal";
    EXPECT_TRUE(Shown(SLOT_POPUP));

    ASSERT_TRUE(UI::Click(SLOT_POPUP + "/BuyButton"));
    ASSERT_TRUE(Until([&] { return !RequestsTo("GET", "/matches/eggs/").empty(); }));
    EXPECT_TRUE(Shown(SLOT_POPUP)) << "still open while the eggs are refetched";
    ASSERT_TRUE(Until([] { return !UI::TryFindObject(SLOT_POPUP); }));
    // Index 1 is the second try, as the refused one was posted and recorded too. A slot purchase
    // carries neither a multiplier nor an egg.
    EXPECT_EQ(RequestsTo("POST", "/transactions/coins/")[1].body, R"({"tx_type":"incubator_slot"})");
    // The label shows mobile_price, 150, while the recorded payment carries price, 7.
    EXPECT_FLOAT_EQ(platform->payments[1].price, 7.0f);
    // Three slots after the purchase open tiles 0 to 2 and leave tile 3 locked, so exactly one
    // tile has changed.
    EXPECT_EQ(State(2), IncubatorSlotType::Unlocked);
    EXPECT_EQ(State(3), IncubatorSlotType::Locked);
}

}  // namespace
}  // namespace vxc::testing
