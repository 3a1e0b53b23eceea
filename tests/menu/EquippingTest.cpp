/*
 * Covers the screen on which a player picks an alien for a match: which tiles can be chosen, what
 * the pick button allows, the countdown, surrender, and the pick request with its reply. OpenPick
 * prepares the time limit, the match document and the arena mode before it opens the screen;
 * arenas, aliens and replies that differ from the fixture's are set before that. From then on the
 * tests click tiles and buttons, run the clock, or write a new match document, which is what moves
 * a sent pick or a surrender on.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "menu/EquippingScreen.h"
#include "tests/menu/MatchFlowFixture.h"

namespace vxc::testing {
namespace {

using T = GameScreenType;
using engine::UI;
using platform::json::Json;

// Zorg (a1) is the only alien an arena admits.
constexpr char ARENAS[] =
    R"([{"uid":"arena-7","start_at":"2024-12-01T00:00:00","end_at":"2025-02-01T00:00:00","rarity_rare":true,)"
    R"("available_aliens":[{"name":"Zorg","alien_uid":"a1","is_healthy":"true","in_match":"false"}]}])";

class EquippingTest : public MatchFlowFixture {
protected:
    const std::string screen = Path(T::EquippingOne);

    void OpenPick(int timeout, bool battleArena) {
        // The second number is the time for picking; the first is the time for accepting, which
        // plays no part on this screen.
        SetTimes(10, timeout);
        Follow({{"state", "Challenger_Choose"}});
        SetArenaMode(battleArena);
        Open(T::EquippingOne);
        ASSERT_TRUE(Until([&] { return Visible(screen) && !Raw(screen + "/TimeToSelect").empty(); }))
            << UI::Dump();
    }
    // Returns the text with its tags, which the checks of coloured and broken lines compare. It
    // throws if there is no Text at the path.
    static std::string Raw(const std::string& path) { return UI::Find<engine::Text>(path).text(); }
    // Tiles are numbered from zero, so a grid of six ends at Slot5.
    std::string Slot(int i) const { return screen + "/Slots/Content/Grid/Slot" + std::to_string(i); }
    engine::Button& PickButton() const { return UI::Find<engine::Button>(screen + "/PickAlienButton"); }
    engine::Color PickColor() const { return UI::Find<engine::Image>(screen + "/PickAlienButton").color(); }
    engine::Color LabelColor() const {
        return UI::Find<engine::Text>(screen + "/PickAlienButton/Label").color();
    }
};

// Exact comparison is enough because the expected colours are fixed constants and not results of
// arithmetic.
bool Same(engine::Color a, engine::Color b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

TEST_F(EquippingTest, TheSelectionTableOfAnArenaMatch) {
    SetArenas(ARENAS);
    OpenPick(30, true);
    // Two eligible aliens, then empty places up to six; the wounded one is left out.
    auto& first = UI::Find<BattleArenaAlienSlot>(Slot(0));
    EXPECT_EQ(first.Alien()->AlienUID, "a1");
    EXPECT_EQ(UI::Find<BattleArenaAlienSlot>(Slot(1)).Alien()->AlienUID, "a2");
    EXPECT_TRUE(UI::Find<BattleArenaAlienSlot>(Slot(1)).Dimmed()) << "no arena lists Blip";
    // Slots 2 to 5 exist without an alien, and Slot6 doesn't exist at all.
    for (int i = 2; i < 6; ++i) EXPECT_FALSE(UI::Find<BattleArenaAlienSlot>(Slot(i)).Alien()) << i;
    EXPECT_FALSE(UI::TryFindObject(Slot(6)));
    EXPECT_TRUE(Visible(Slot(0) + "/Highlight")) << "the first tile is selected";

    struct Row {
        int slot;
        std::string label;
        bool interactable, countdownShown;
        engine::Color graphic, text;
    };
    // Slot 1 comes first because slot 0 is selected from the start. Going back to slot 0 then
    // shows that label, colours and countdown all recover.
    const std::vector<Row> rows = {
        {1, "CANNOT BE <br> SELECTED", false, false, engine::Color::Red(), engine::Color::White()},
        {0, "SELECT", true, true, engine::Color::White(), engine::Color::Black()},
    };
    EXPECT_EQ(Raw(screen + "/PickAlienButton/Label"), "SELECT");
    for (const Row& row : rows) {
        SCOPED_TRACE(row.slot);
        ASSERT_TRUE(UI::Click(Slot(row.slot)));
        EXPECT_TRUE(Visible(Slot(row.slot) + "/Highlight"));
        // With two tiles in play, 1 - slot is the other one: its highlight has to go when this
        // one's comes.
        EXPECT_FALSE(Visible(Slot(1 - row.slot) + "/Highlight"));
        EXPECT_EQ(Raw(screen + "/PickAlienButton/Label"), row.label);
        EXPECT_EQ(PickButton().interactable(), row.interactable);
        EXPECT_EQ(Visible(screen + "/TimeToSelect"), row.countdownShown);
        EXPECT_TRUE(Same(PickColor(), row.graphic));
        EXPECT_TRUE(Same(LabelColor(), row.text));
    }
    // Belongs to slot 0, the tile the last row selected.
    EXPECT_EQ(Read(screen + "/AlienStats/Health"), "90");
}

TEST_F(EquippingTest, TheCountdownBlinksOverItsLastTenSecondsAndSurrendersAtZero) {
    _server.Script("GET", "/matches/m1/result/", Reply(200, R"({"surrender":true})"));
    // Eleven seconds leave one second before the blinking starts, so the normal colours can be
    // seen first.
    OpenPick(11, false);
    EXPECT_EQ(Raw(screen + "/TimeToSelect"), "<color=purple>11s</color>");
    EXPECT_TRUE(Same(PickColor(), engine::Color::White()));
    RunSeconds(1.01);
    EXPECT_EQ(Raw(screen + "/TimeToSelect"), "<color=purple>10s</color>");
    // Even seconds are red and odd ones normal: white at 11, red at 10, white again at 9.
    EXPECT_TRUE(Same(PickColor(), engine::Color::Red())) << "10: even";
    EXPECT_TRUE(Same(LabelColor(), engine::Color::White()));
    RunSeconds(1.0);
    EXPECT_TRUE(Same(PickColor(), engine::Color::White())) << "9: odd";
    EXPECT_TRUE(Same(LabelColor(), engine::Color::Black()));
    EXPECT_TRUE(Sent("POST", "/matches/m1/surrender/").empty());
    // 1.01 + 1 + 9 = 11.01 seconds in all, just past the end of the countdown.
    RunSeconds(9.0);
    ASSERT_TRUE(Until([&] { return Sent("POST", "/matches/m1/surrender/").size() == 1; }, 100));
    // The surrender has been sent, so the button must not offer another.
    EXPECT_FALSE(UI::Find<engine::Button>(screen + "/SurrenderButton").interactable());

    // The own surrender shows in the document: the result, then its popup over the screen.
    WriteDoc({{"state", "Challenger_Surrender"}});
    const std::string popup = screen + "/SurrenderPopup";
    ASSERT_TRUE(Until([&] { return Visible(popup); })) << UI::Dump();
    EXPECT_EQ(Read(popup + "/HeadingText"), "SURRENDER RESULT");
    ASSERT_TRUE(UI::Click(popup + "/CloseButton"));
    ASSERT_TRUE(Until([&] { return !UI::TryFindObject(screen); }));
    EXPECT_TRUE(Shown(T::MainMenu));
}

TEST_F(EquippingTest, ARefusedPickShowsTheErrorAndStartsNoWait) {
    _server.Script("POST", "/matches/m1/alien/", Reply(400, R"({"detail":"alien is healing"})"));
    OpenPick(30, false);
    // No tile was clicked before this: the first one is selected when the screen opens.
    ASSERT_TRUE(UI::Click(screen + "/PickAlienButton"));
    EXPECT_FALSE(PickButton().interactable());
    ASSERT_TRUE(Until([] { return !Popups().empty(); })) << UI::Dump();
    // The player sees a general message and not the detail from the server's reply.
    EXPECT_EQ(Popups()[0], "Unable to select alien. Please refresh the game to try again.");
    EXPECT_TRUE(PickButton().interactable());
    // Even a document that shows a pick of the challenger's does not move a refused pick on.
    WriteDoc({{"state", "Challenger_Choose"}, {"alient_challenger", "zorg"}, {"alien_challenger_uid", "a1"}});
    RunSeconds(1.0);
    EXPECT_TRUE(Visible(screen));
    EXPECT_FALSE(UI::TryFindObject(Path(T::WaitingForOpponent)));
}

TEST_F(EquippingTest, InAnArenaMatchTheTilesNeverTurnThePickButtonBackOnBeforeThePicksOutcome) {
    SetArenas(ARENAS);
    ScriptedReply slow = Reply(200, R"({"detail":"ok"})");
    // The reply is held back in real time, which leaves room to click tiles while the request is
    // under way.
    slow.delay = std::chrono::milliseconds(300);
    _server.Script("POST", "/matches/m1/alien/", slow);
    OpenPick(30, true);
    ASSERT_TRUE(UI::Click(screen + "/PickAlienButton"));
    // Waits until the request has really gone out, so the clicks below fall between sending and
    // reply.
    ASSERT_TRUE(Until([&] { return Sent("POST", "/matches/m1/alien/").size() == 1; }));
    // During the request.
    for (int slot : {1, 0}) {
        ASSERT_TRUE(UI::Click(Slot(slot)));
        EXPECT_FALSE(PickButton().interactable()) << "slot " << slot;
    }
    // During the wait for the document, once the reply (delayed in real time) has landed.
    const auto landed = std::chrono::steady_clock::now() + std::chrono::milliseconds(800);
    engine().RunUntil([&] { return std::chrono::steady_clock::now() >= landed; }, 1000000);
    ASSERT_TRUE(Visible(screen));
    ASSERT_TRUE(Popups().empty()) << Popups()[0];
    ASSERT_TRUE(UI::Click(Slot(0)));
    EXPECT_FALSE(PickButton().interactable()) << "the pick waits for the document";
    EXPECT_FALSE(UI::Click(screen + "/PickAlienButton"));
    RunSeconds(0.5);
    EXPECT_EQ(Sent("POST", "/matches/m1/alien/").size(), 1u) << "no second pick";

    // The document now shows the pick and the next state, which ends the wait and opens the next
    // screen.
    WriteDoc({{"state", "Opponent_Choose"}, {"alient_challenger", "zorg"}, {"alien_challenger_uid", "a1"}});
    ASSERT_TRUE(Until([&] { return Visible(Path(T::WaitingForOpponent)); })) << UI::Dump();
}

TEST_F(EquippingTest, AfterARefusedArenaPickTheButtonIsAsTheSelectedTileAllows) {
    SetArenas(ARENAS);
    ScriptedReply refused = Reply(400, R"({"detail":"alien is healing"})");
    // Keeps the pick open long enough to select another tile before the refusal arrives.
    refused.delay = std::chrono::milliseconds(200);
    _server.Script("POST", "/matches/m1/alien/", refused);
    OpenPick(30, true);
    ASSERT_TRUE(UI::Click(screen + "/PickAlienButton"));
    ASSERT_TRUE(UI::Click(Slot(1)));  // no arena lists Blip
    ASSERT_TRUE(Until([] { return !Popups().empty(); })) << UI::Dump();
    // The refusal ends the lock, but the button then follows the tile selected now, which may not
    // be picked, and not the one that was sent.
    EXPECT_FALSE(PickButton().interactable());
    EXPECT_EQ(Raw(screen + "/PickAlienButton/Label"), "CANNOT BE <br> SELECTED");
    ASSERT_TRUE(UI::Click(Slot(0)));
    EXPECT_TRUE(PickButton().interactable());
}

TEST_F(EquippingTest, WithoutAnAlienToPickNothingIsSent) {
    // The one alien is wounded and gets no tile, so the three places are all empty.
    SetAliens(R"({"aliens_slots":3,"owned_aliens":[{"name":"Hurt","alien_uid":"a3","is_healthy":"false"}]})");
    OpenPick(30, false);
    EXPECT_TRUE(Visible(Slot(0) + "/Highlight")) << "the first empty place is selected";
    EXPECT_TRUE(UI::TryFindObject(Slot(2)));
    ASSERT_TRUE(UI::Click(screen + "/PickAlienButton"));
    RunSeconds(0.5);
    EXPECT_TRUE(Sent("POST", "/matches/m1/alien/").empty());
    // The press is answered on the spot with a notice, in place of a request.
    EXPECT_EQ(Popups(), std::vector<std::string>{EquippingScreen::NO_ALIEN_SELECTED});
}

TEST_F(EquippingTest, MoreEligibleAliensThanPlacesGetNoEmptyPlaceAndSixtyPlacesADoubleHeight) {
    Json aliens = Json::array();
    // One more alien than the 60 places: the grid grows to 61 tiles instead of dropping the last
    // alien, and no empty tile is added.
    for (int i = 0; i < 61; ++i)
        aliens.push_back({{"name", "A"},
                          {"alien_uid", "u" + std::to_string(i)},
                          {"is_healthy", "true"},
                          {"in_match", "false"}});
    SetAliens(Json({{"aliens_slots", 60}, {"owned_aliens", aliens}}).dump());
    OpenPick(30, false);
    EXPECT_EQ(UI::FindObject(screen + "/Slots/Content/Grid").childCount(), 61);
    EXPECT_EQ(UI::FindObject(screen + "/Slots/Content").rectTransform()->sizeDelta().y, 1600.0f);
    EXPECT_EQ(UI::FindObject(screen + "/Slots/Content").rectTransform()->sizeDelta().x, 600.0f);
}

TEST_F(EquippingTest, AFailedResultAfterTheOtherSidesSurrenderLeadsToTheMainMenu) {
    _server.Script("GET", "/matches/m1/result/", Reply(500, "{}"));
    OpenPick(30, false);
    // The other side gives up, which makes the screen ask for the result. That request fails, so
    // the main menu follows with a single error popup.
    WriteDoc({{"state", "Opponent_Surrender"}});
    ASSERT_TRUE(Until([&] { return !UI::TryFindObject(screen); })) << UI::Dump();
    EXPECT_TRUE(Shown(T::MainMenu));
    EXPECT_EQ(Popups().size(), 1u);
    // Longer than the 30 seconds of the countdown, so one still running would have sent a
    // surrender by now.
    RunSeconds(31.0);
    EXPECT_TRUE(Sent("POST", "/matches/m1/surrender/").empty()) << "the countdown stopped with the screen";
}

}  // namespace
}  // namespace vxc::testing
