// The my-aliens screen with its detail and healing popups: deletion, the skill tree link,
// healing under the heal timer on the manual clock and the revive paid with coins, driven
// through name paths against the loopback server.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "collection/aliens/AlienHealingPopup.h"
#include "collection/aliens/MyAliensScreen.h"
#include "core/state/TimerEvents.h"
#include "engine/ui/Image.h"
#include "tests/collection/CollectionFixture.h"
#include "tests/collection/RecordingPlatform.h"

namespace vxc::testing {
namespace {

using engine::UI;
using T = GameScreenType;

// The two paths below are built from this one when the program starts, so it has to stay defined
// above them.
const std::string SCREEN = "Canvas/Spawn/MyAliensScreen";
const std::string DETAIL = SCREEN + "/AlienDetailPopup";
const std::string HEALING = SCREEN + "/AlienHealingPopup";

// One entry of the owned aliens reply. The health flag is sent as a quoted string, "true" or
// "false", while the numbers are bare. Timeout is the seconds of healing left and duration the
// whole length, so 750 and 1000 describe an alien a quarter healed. The uid is inserted unescaped,
// so it must hold no quotes or backslashes.
std::string AlienJson(const std::string& uid, bool healthy = true, int skillPoints = 4, int timeout = 0,
                      int duration = 0) {
    return R"({"alien_uid":")" + uid + R"(","name":"Yomamma","is_healthy":")" + (healthy ? "true" : "false") +
           R"(","skill_points":)" + std::to_string(skillPoints) + R"(,"healty_timeout":)" +
           std::to_string(timeout) + R"(,"unhealthy_duration":)" + std::to_string(duration) +
           R"(,"health":120,"first_attack_damage":30})";
}

// Joins the entries with a comma before each but the first, so an empty list still gives valid
// JSON. The slot count stays 6 however many aliens are passed.
std::string AliensJson(const std::vector<std::string>& aliens) {
    std::string json = R"({"owned_aliens":[)";
    for (std::size_t i = 0; i < aliens.size(); ++i) json += (i ? "," : "") + aliens[i];
    return json + R"(],"aliens_slots":6})";
}

class MyAliensTest : public CollectionFixture {
protected:
    // Gives the player an egg record with no eggs and two incubator slots, so the tests start with
    // no hatching in progress.
    MyAliensTest() {
        Timers();
        Player().SetEggData(std::make_shared<EggData>(
            Parse<EggData>(R"({"eggs_available":[],"eggs_progress":[],"total_incubator_slots":2})")));
    }
    // Replaces the player's stored aliens as a refetch would, without a request. The heal timers
    // are created before the record is published, so code reacting to the new record can already
    // look them up. It may also be called while a screen is open.
    void SetAliens(const std::vector<std::string>& aliens) {
        auto data = std::make_shared<AlienData>(Parse<AlienData>(AliensJson(aliens)));
        Timers().CreateAlienHealTimers(data->Aliens);
        Player().SetAlienData(data);
    }
    void Open() {
        // A failed assertion here leaves this helper but not the test that called it, which then
        // goes on to its own checks.
        ASSERT_NE(OpenScreen<MyAliensScreen>(T::MyAliens), nullptr);
        engine().RunFrames(2);
    }
    // Repeated names are told apart by an index that the first one lacks: Tile(0) ends in
    // "AlienSlot" and Tile(1) in "AlienSlot[1]".
    static std::string Tile(int index) {
        return SCREEN + "/Aliens/Content/Grid/AlienSlot" + (index ? "[" + std::to_string(index) + "]" : "");
    }
    // Counts the tiles that hold an alien. Tiles already marked for destruction are left out,
    // since after a rebuild they can still be children of the grid next to their replacements, and
    // so are the slots reading LOCKED.
    static int AlienTiles() {
        engine::GameObject& grid = UI::FindObject(SCREEN + "/Aliens/Content/Grid");
        int count = 0;
        for (int i = 0; i < grid.childCount(); ++i) {
            count += !grid.GetChild(i).IsDestroyRequested() &&
                     UI::ReadText(grid.GetChild(i), "SlotText") != "LOCKED";
        }
        return count;
    }
};

TEST_F(MyAliensTest, TheDetailPopupShowsTheAlien) {
    // Seven skill points instead of the helper's default of 4, so the caption has to come from
    // this record.
    SetAliens({AlienJson("a-1", true, 7)});
    Open();
    ASSERT_TRUE(UI::Click(Tile(0)));
    engine().RunFrame();
    ASSERT_TRUE(Shown(DETAIL)) << UI::Dump();
    EXPECT_EQ(UI::ReadText(DETAIL + "/AlienName"), "YOMAMMA");
    // Read raw because the colour tag around the number is part of what is checked.
    EXPECT_EQ(Raw(DETAIL + "/SkillPoints"), "SKILL POINTS: <color=#FFD600>7</color>");
    EXPECT_EQ(UI::Find<engine::Image>(DETAIL + "/AlienIcon").sprite(), "alien_icon_yomamma");
    EXPECT_EQ(UI::ReadText(DETAIL + "/AlienStats/Health"), "120");
    EXPECT_EQ(UI::ReadText(DETAIL + "/AlienStats/AttackOneDamage"), "30");
}

// The delete button still opens the confirmation for a single alien; the refusal comes when that
// is confirmed.
TEST_F(MyAliensTest, TheOnlyAlienCannotBeDeleted) {
    SetAliens({AlienJson("a-1")});
    Open();
    UI::Click(Tile(0));
    engine().RunFrame();
    ASSERT_TRUE(UI::Click(DETAIL + "/DeleteButton"));
    ASSERT_TRUE(Shown(DETAIL + "/ConfirmAlienDelete"));
    EXPECT_EQ(UI::Find<engine::Image>(DETAIL + "/ConfirmAlienDelete/AlienImage").sprite(),
              "alien_icon_yomamma");
    ASSERT_TRUE(UI::Click(DETAIL + "/ConfirmAlienDelete/DeleteButton"));
    engine().RunFrames(3);
    EXPECT_TRUE(Shown(DETAIL + "/CannotDeleteOnlyAlienPopup"));
    EXPECT_FALSE(Shown(DETAIL + "/ConfirmAlienDelete"));
    EXPECT_TRUE(Shown(DETAIL));
    // No reply is scripted and no request may arrive: the refusal is decided on the client.
    EXPECT_EQ(server.RequestCount(), 0u);
}

TEST_F(MyAliensTest, ADeletionRefreshesAndClosesThePopup) {
    SetAliens({AlienJson("a-1"), AlienJson("a-2")});
    ScriptedReply slow = Reply(204, "");
    // Holds the reply back so that the deletion is still under way when the buttons are checked
    // below.
    slow.delay = std::chrono::milliseconds(100);
    server.Script("DELETE", "/matches/alien/delete/a-1/", slow);
    // The list after the deletion, without a-1; the final count of one tile comes from this reply.
    server.Script("GET", "/matches/aliens/", Reply(200, AliensJson({AlienJson("a-2")})));
    server.Script("GET", "/matches/eggs/",
                  Reply(200, R"({"eggs_available":[],"eggs_progress":[],"total_incubator_slots":2})"));
    server.Script("GET", "/matches/battle-arenas/", Reply(200, "[]"));
    Open();
    EXPECT_EQ(AlienTiles(), 2);
    UI::Click(Tile(0));
    engine().RunFrame();
    UI::Click(DETAIL + "/DeleteButton");
    ASSERT_TRUE(UI::Click(DETAIL + "/ConfirmAlienDelete/DeleteButton"));
    // While the request runs the player can neither confirm again nor leave the confirmation.
    for (const char* button : {"DeleteButton", "CloseButton", "DeclineButton"}) {
        EXPECT_FALSE(Interactable(DETAIL + "/ConfirmAlienDelete/" + button)) << button;
    }
    ASSERT_TRUE(Until([] { return !UI::TryFindObject(DETAIL); })) << UI::Dump();
    engine().RunFrames(2);
    EXPECT_EQ(RequestsTo("DELETE", "/matches/alien/delete/a-1/").size(), 1u);
    std::vector<std::string> order;
    for (const RecordedRequest& request : server.Requests()) {
        // Requests for the maintenance variables are skipped, as they are no part of the sequence
        // under test.
        if (request.path != "/maintenance/variables/") order.push_back(request.verb + " " + request.path);
    }
    // Compared as a whole, so a missing, repeated or reordered refetch fails the test: the
    // deletion comes first, then aliens, eggs and arenas.
    EXPECT_EQ(order, (std::vector<std::string>{"DELETE /matches/alien/delete/a-1/", "GET /matches/aliens/",
                                               "GET /matches/eggs/", "GET /matches/battle-arenas/"}));
    EXPECT_EQ(AlienTiles(), 1) << "the egg refetch rebuilds the grid";
    EXPECT_TRUE(ErrorTexts().empty());
}

TEST_F(MyAliensTest, ARefusedDeletionShowsItsErrorAndTheAlienStays) {
    SetAliens({AlienJson("a-1"), AlienJson("a-2")});
    server.Script("DELETE", "/matches/alien/delete/a-1/", Reply(400, R"({"detail":"in a match"})"));
    // Both aliens are still listed, so the grid keeps two tiles whether or not the client
    // refetches after the refusal.
    server.Script("GET", "/matches/aliens/", Reply(200, AliensJson({AlienJson("a-1"), AlienJson("a-2")})));
    server.Script("GET", "/matches/eggs/",
                  Reply(200, R"({"eggs_available":[],"eggs_progress":[],"total_incubator_slots":2})"));
    server.Script("GET", "/matches/battle-arenas/", Reply(200, "[]"));
    Open();
    UI::Click(Tile(0));
    engine().RunFrame();
    UI::Click(DETAIL + "/DeleteButton");
    ASSERT_TRUE(UI::Click(DETAIL + "/ConfirmAlienDelete/DeleteButton"));
    ASSERT_TRUE(Until([] { return !ErrorTexts().empty(); })) << UI::Dump();
    // Gives a wrongly triggered close a few frames to happen before the popup is checked.
    engine().RunFrames(3);
    EXPECT_TRUE(Shown(DETAIL)) << "a refusal is no deletion";
    // The buttons locked for the request are usable again, so the player can retry or back out.
    for (const char* button : {"DeleteButton", "CloseButton", "DeclineButton"}) {
        EXPECT_TRUE(Interactable(DETAIL + "/ConfirmAlienDelete/" + button)) << button;
    }
    EXPECT_EQ(AlienTiles(), 2);
}

TEST_F(MyAliensTest, AfterTheSkillTreeThePopupShowsTheRefreshedRecordOrCloses) {
    SetAliens({AlienJson("a-1", true, 4), AlienJson("a-2")});
    server.Script("GET", "/matches/enhance-boon-trees/owned_alien/a-1",
                  Reply(200, R"({"skill_points":4,"enhance_boon_trees":[]})"));
    Open();
    UI::Click(Tile(0));
    engine().RunFrame();
    ASSERT_TRUE(UI::Click(DETAIL + "/SkillTreeButton"));
    engine().RunFrame();
    ASSERT_TRUE(Shown("Canvas/Spawn/SkillTreeScreen")) << UI::Dump();
    // Waits until the server has seen the tree's request before the stored record is changed
    // below.
    ASSERT_TRUE(
        Until([&] { return !RequestsTo("GET", "/matches/enhance-boon-trees/owned_alien/a-1").empty(); }));
    // Skill points were spent on the tree: the stored record changed.
    SetAliens({AlienJson("a-1", true, 1), AlienJson("a-2")});
    ASSERT_TRUE(UI::Click("Canvas/Spawn/SkillTreeScreen/BackButton"));
    engine().RunFrames(2);
    // The popup is the one opened before the tree, yet it has to show the 1 point of the new
    // record and not the 4 it opened with.
    ASSERT_TRUE(UI::TryFindObject(DETAIL)) << UI::Dump();
    EXPECT_EQ(Raw(DETAIL + "/SkillPoints"), "SKILL POINTS: <color=#FFD600>1</color>");

    // Gone from the list by the time the tree closes: the popup closes.
    UI::Click(DETAIL + "/SkillTreeButton");
    engine().RunFrame();
    SetAliens({AlienJson("a-2")});
    UI::Click("Canvas/Spawn/SkillTreeScreen/BackButton");
    engine().RunFrames(2);
    EXPECT_FALSE(UI::TryFindObject(DETAIL)) << UI::Dump();
}

// Adds a price for reviving a-1 and the replies for the refetch that follows a heal. Each test
// begins with a-1 unhealthy in the player's record, while the scripted server list already has it
// healthy.
class HealingTest : public MyAliensTest {
protected:
    HealingTest() {
        // The numbers are chosen so that wrong sums show: 12 whole minutes at 3 give 36, whereas
        // 12.5 minutes would give 37.5 and the reply's own mobile total is 25.
        server.Script(
            "GET", "/transactions/price/alien-revive/a-1/",
            Reply(
                200,
                R"({"price":1.0,"mobile_price":25.0,"minutes":12.5,"unit_amount":1.0,"mobile_unit_amount":3.0})"));
        // Any refetch brings a-1 back healthy, which is how the tests see that the grid was
        // rebuilt from new data.
        server.Script("GET", "/matches/aliens/",
                      Reply(200, AliensJson({AlienJson("a-1", true), AlienJson("a-2")})));
        server.Script("GET", "/matches/battle-arenas/", Reply(200, "[]"));
    }
    // Opens the healing popup by clicking the unhealthy alien's tile. The buy button reads REVIVE
    // until a price is in, so waiting for another caption means the price has been applied. With a
    // failing price this wait would run out.
    void OpenHealing(int timeout = 750, int duration = 1000) {
        SetAliens({AlienJson("a-1", false, 4, timeout, duration), AlienJson("a-2")});
        Open();
        ASSERT_TRUE(UI::Click(Tile(0)));
        ASSERT_TRUE(Until([] { return Shown(HEALING) && UI::ReadText(HEALING + "/BuyButton") != "REVIVE"; }))
            << UI::Dump();
    }
    // The share of the heal already done, from 0 to 1: 750 of 1000 seconds left gives 0.25.
    float Fill() { return UI::Find<engine::Image>(HEALING + "/ProgressBar/Fill").fillAmount(); }
    // Initialised after the base fixture's constructor and before this one's body, so the recorder
    // is in place before any test opens a screen.
    std::shared_ptr<RecordingPlatform> platform = RecordingPlatform::Install();
};

TEST_F(HealingTest, TheTimerBarAndCaptionFollowTheHeal) {
    OpenHealing();
    EXPECT_EQ(UI::ReadText(HEALING + "/HealingText"), "YOMAMMA IS HEALING");
    EXPECT_EQ(UI::ReadText(HEALING + "/TimeLeft"), "12m 30s");
    // What the revive pays: the reply's 12 whole minutes at 3 a minute (not its own total of 25).
    EXPECT_EQ(Raw(HEALING + "/BuyButton/Label"), "REVIVE FOR <br> <color=#7C26B2FF>12m = 36 </color>");
    EXPECT_NEAR(Fill(), 0.25f, 0.01f);
    EXPECT_FALSE(Interactable(HEALING + "/DecreaseTimeButton")) << "step 1";
    EXPECT_TRUE(Interactable(HEALING + "/IncreaseTimeButton"));
    // Leaves 500 of the 1000 seconds: the bar is at one half and 500 seconds read as 8m 20s. The
    // tolerance of 0.01 on the bar equals ten seconds of this heal.
    engine().RunFor(250.0);
    EXPECT_NEAR(Fill(), 0.5f, 0.01f);
    EXPECT_EQ(UI::ReadText(HEALING + "/TimeLeft"), "8m 20s");
}

TEST_F(HealingTest, ReviveStepsStopAtOneAndTwentySix) {
    OpenHealing();
    auto& popup = UI::Find<AlienHealingPopup>(HEALING);
    // Opening the popup has already asked for a price, so the clicks are counted from here.
    std::size_t asked = RequestsTo("GET", "/transactions/price/alien-revive/a-1/").size();
    // The popup starts at step 1, so 25 clicks reach step 26.
    for (int i = 0; i < 25; ++i) {
        ASSERT_TRUE(UI::Click(HEALING + "/IncreaseTimeButton")) << i;
        // Each click must bring exactly one more price request. The comparison is for equality, so
        // a click that asked twice would overshoot and fail the wait.
        ASSERT_TRUE(Until([&] {
            return RequestsTo("GET", "/transactions/price/alien-revive/a-1/").size() == asked + i + 1;
        }));
        engine().RunFrames(3);
    }
    EXPECT_EQ(popup.ReviveStep(), 26);
    // Set once the last price reply is in.
    EXPECT_TRUE(Until([] { return !Interactable(HEALING + "/IncreaseTimeButton"); }));
    EXPECT_TRUE(Interactable(HEALING + "/DecreaseTimeButton"));
}

TEST_F(HealingTest, ARevivePaysWithCoinsAndTheDetailPopupTakesOver) {
    server.Script("POST", "/transactions/coins/", Reply(200, "{}"));
    OpenHealing();
    // Declared before the subscription, whose callback refers to it, so it is destroyed after the
    // callback is gone.
    bool paid = false;
    engine::Subscription succeeded(TransactionEvents::OnTransactionSucceeded,
                                   [&](GlobalConstants::TransactionType) { paid = true; });
    ASSERT_TRUE(UI::Click(HEALING + "/BuyButton"));
    EXPECT_FALSE(Interactable(HEALING + "/BuyButton"));
    // A click on a disabled button reports false, so a quick second press cannot pay twice.
    EXPECT_FALSE(UI::Click(HEALING + "/BuyButton"));
    // Paid, while the heal timer has still to report its end: nothing more can be paid.
    ASSERT_TRUE(Until([&] { return paid; }));
    // The frames give the popup a chance to enable the button again on success, which would let
    // the player pay for a heal already bought.
    engine().RunFrames(2);
    ASSERT_TRUE(UI::TryFindObject(HEALING));
    EXPECT_FALSE(Interactable(HEALING + "/BuyButton"));
    EXPECT_FALSE(UI::Click(HEALING + "/BuyButton"));
    ASSERT_TRUE(Until([] { return !UI::TryFindObject(HEALING); })) << UI::Dump();
    EXPECT_EQ(RequestsTo("POST", "/transactions/coins/").size(), 1u);
    ASSERT_EQ(platform->payments.size(), 1u);
    // The recorded price is the rate for one minute and the multiplier the whole minutes; their
    // product is the 36 in the caption.
    EXPECT_FLOAT_EQ(platform->payments[0].price, 3.0f);
    EXPECT_EQ(platform->payments[0].multiplier, 12);
    // Compared as text, so the order of the keys and the lack of spaces count too. The price is
    // absent from the body.
    EXPECT_EQ(RequestsTo("POST", "/transactions/coins/")[0].body,
              R"({"tx_type":"alien_revive","multiplier":12,"alien":"a-1"})");
    EXPECT_TRUE(Shown(DETAIL)) << UI::Dump();
    // The timer manager refetches, then the screen rebuilds the grid with the healed alien.
    ASSERT_TRUE(Until([] { return UI::Find<engine::Image>(Tile(0) + "/Picture").material().empty(); }));
}

TEST_F(HealingTest, NotEnoughCoinsLeavesTheTimerAndTheButtonUsable) {
    server.Script("POST", "/transactions/coins/", Reply(400, R"({"detail":"Not enough coins"})"));
    OpenHealing();
    ASSERT_TRUE(UI::Click(HEALING + "/BuyButton"));
    ASSERT_TRUE(Until([] { return HasError("Not enough coins"); })) << ::testing::PrintToString(ErrorTexts());
    engine().RunFrames(2);

    // The button was disabled for the payment and has to come back after the refusal, with the
    // popup still open.
    EXPECT_TRUE(Interactable(HEALING + "/BuyButton"));
    EXPECT_TRUE(Shown(HEALING));
    // The heal began with 750 seconds left. The bound of 700 allows for the frames run so far, but
    // fails if the refused payment had ended the timer.
    EXPECT_GT(Timers().GetTimerById(TimerType::AlienHeal, "a-1")->SecondsLeft(), 700.0f);
    // Another popup's revive outcome does not end this heal.
    TransactionEvents::OnTransactionSucceededInvoke(GlobalConstants::TransactionType::TX_TYPE_EGG_BOOST_TIME);
    EXPECT_GT(Timers().GetTimerById(TimerType::AlienHeal, "a-1")->SecondsLeft(), 700.0f);
}

TEST_F(HealingTest, TheHealEndingNaturallyReplacesThePopupAndRebuildsTheGridOnce) {
    // Counts the timer's end events, not the grid's rebuilds; the new grid is judged by the tile's
    // picture at the end.
    int rebuilt = 0;
    engine::Subscription count(TimerEvents::OnAlienHealTimerEnded, [&](const std::string&) { ++rebuilt; });
    OpenHealing(3, 10);
    // Five seconds carry the clock past the 3 that were left, so the heal ends without a payment.
    engine().RunFor(5.0);
    ASSERT_TRUE(Until([&] { return rebuilt == 1; }));
    engine().RunFrames(3);
    EXPECT_FALSE(UI::TryFindObject(HEALING));
    EXPECT_TRUE(Shown(DETAIL));
    // Checked again after further frames, to catch a second event that the wait above would have
    // missed.
    EXPECT_EQ(rebuilt, 1);
    EXPECT_TRUE(UI::Find<engine::Image>(Tile(0) + "/Picture").material().empty()) << "healthy again";
}

TEST_F(HealingTest, AFailedPriceDisablesTheRevive) {
    server.Script("GET", "/transactions/price/alien-revive/a-1/", Reply(500, "down"));
    // The steps of OpenHealing are written out here because its wait for a priced caption could
    // not succeed.
    SetAliens({AlienJson("a-1", false, 4, 750, 1000), AlienJson("a-2")});
    Open();
    UI::Click(Tile(0));
    // The error text marks the point where the failed price has been handled; checked sooner, the
    // button might be disabled just because the price was still awaited.
    ASSERT_TRUE(Until([] { return !ErrorTexts().empty(); }));
    EXPECT_FALSE(Interactable(HEALING + "/BuyButton"));
    EXPECT_EQ(UI::ReadText(HEALING + "/BuyButton"), "REVIVE") << "the template's caption stays";
}

}  // namespace
}  // namespace vxc::testing
