#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/state/ScreenEvents.h"
#include "engine/Time.h"
#include "menu/MatchmakingScreen.h"
#include "menu/TooLongInQueuePopup.h"
#include "tests/menu/MatchFixture.h"

namespace vxc::testing {
namespace {

using T = GameScreenType;
using engine::UI;

constexpr char SCREEN[] = "Canvas/Spawn/MatchmakingScreen";

class MatchmakingTest : public MatchFixture {
protected:
    MatchmakingTest() {
        Canvas()->ShowScreen(T::MainMenu);  // the signed-in player is in: no sign-in run interferes
        engine().RunFrames(2);
        _server.Script("POST", "/matches/", Reply(200, "{}"));
        _server.Script("DELETE", "/matches/", Reply(200, ""));
    }
    void TearDown() override {
        MatchmakingScreen::RandomBit = nullptr;
        MatchFixture::TearDown();
    }
    MatchmakingScreen* Open(bool random = false) {
        ScreenEvents::OnGameScreenOpenedInvoke(T::Matchmaking);
        auto* screen = UI::TryFind<MatchmakingScreen>(SCREEN);
        if (screen) screen->SearchingRandomMode = random;
        return screen;
    }
    // Runs game time in frames, letting replies land.
    void RunGameTime(double seconds) {
        const double end = engine::Time::time() + seconds;
        engine().RunUntil([&] { return engine::Time::time() >= end; }, 100000);
    }
};

TEST_F(MatchmakingTest, TheSearchIsPostedEveryThreeSecondsUntilCancelledAndNothingAfter) {
    ASSERT_NE(Open(), nullptr);
    RunGameTime(10.0);
    const int searches = CountSent("POST", "/matches/");
    EXPECT_EQ(searches, 4) << "at 0, 3, 6 and 9 s";
    EXPECT_EQ(CountSent("GET", "/matches/"), 2) << "the main menu's check, and the search's own first, once";

    ASSERT_TRUE(UI::Click(std::string(SCREEN) + "/CloseButton"));
    EXPECT_FALSE(UI::Find<engine::Button>(std::string(SCREEN) + "/CloseButton").interactable());
    ASSERT_TRUE(engine().RunUntil([] { return Shown(T::ChooseMode); }, 2000)) << UI::Dump();
    RunGameTime(10.0);
    EXPECT_EQ(CountSent("POST", "/matches/"), searches) << "nothing is sent after the cancel";
    EXPECT_EQ(CountSent("DELETE", "/matches/"), 1);
    EXPECT_FALSE(UI::TryFindObject(SCREEN));
}

TEST_F(MatchmakingTest, ARefusedStopKeepsTheScreenWithItsCloseButtonUsable) {
    _server.Script("DELETE", "/matches/", Reply(500, "{}"));
    ASSERT_NE(Open(), nullptr);
    RunGameTime(1.0);
    ASSERT_TRUE(UI::Click(std::string(SCREEN) + "/CloseButton"));
    RunGameTime(1.0);
    // The stop's callbacks stopped the search; the screen stays and can be closed again.
    ASSERT_TRUE(UI::TryFindObject(SCREEN));
    const int searches = CountSent("POST", "/matches/");
    RunGameTime(7.0);
    EXPECT_EQ(CountSent("POST", "/matches/"), searches);
    EXPECT_TRUE(UI::Find<engine::Button>(std::string(SCREEN) + "/CloseButton").interactable()) << UI::Dump();
}

TEST_F(MatchmakingTest, RandomPlayDecidesTheModeByTheQueuesAndTheEligibleAliens) {
    struct Row {
        int arena, open, eligible, coin;
        bool battleArena;
    };
    const std::vector<Row> rows = {
        {3, 2, 1, 0, true},  {3, 2, 0, 0, false}, {4, 4, 1, 1, true},  {4, 4, 1, 0, false},
        {2, 6, 1, 0, true},  {6, 2, 1, 0, false}, {0, 1, 1, 0, false}, {0, 1, 0, 0, false},
        {5, 3, 0, 0, false}, {0, 0, 0, 1, false}, {0, 0, 2, 1, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.arena) + "/" + std::to_string(row.open) + " eligible " +
                     std::to_string(row.eligible));
        EXPECT_EQ(MatchmakingScreen::DecideBattleArenaMode(row.arena, row.open, row.eligible,
                                                           [&] { return row.coin; }),
                  row.battleArena);
    }

    // On the screen: the queue sizes come from the server.
    _server.Script("GET", "/matches/status/",
                   Reply(200, R"({"players_battle_arenas":2,"players_open_universe":6})"));
    MatchmakingScreen::RandomBit = [] { return 1; };
    ASSERT_NE(Open(true), nullptr);
    RunGameTime(1.0);
    EXPECT_EQ(CountSent("GET", "/matches/status/"), 1);
    EXPECT_EQ(CountSent("DELETE", "/matches/"), 1) << "the search the server held is stopped first";
    // No eligible alien (no arenas fetched): the open universe, so the search goes to "/matches/".
    EXPECT_GE(CountSent("POST", "/matches/"), 1);
}

TEST_F(MatchmakingTest, TooLongInTheQueueStopsTheSearchAndItsPopupLeadsToTheMainMenu) {
    MatchmakingScreen* screen = Open();
    ASSERT_NE(screen, nullptr);
    RunGameTime(1.0);
    screen->OnError("[MatchmakingService] StartLookingForMatch: too_long_in_queue (waited 600 s)");
    RunGameTime(1.0);
    ASSERT_TRUE(UI::TryFindObject(std::string(SCREEN) + "/TooLongInQueuePopup")) << UI::Dump();
    const int searches = CountSent("POST", "/matches/");
    RunGameTime(7.0);
    EXPECT_EQ(CountSent("POST", "/matches/"), searches) << "the search stopped";

    ASSERT_TRUE(UI::Click(std::string(SCREEN) + "/TooLongInQueuePopup/CloseButton"));
    engine().RunFrames(2);
    EXPECT_FALSE(UI::TryFindObject(SCREEN));
    EXPECT_TRUE(Shown(T::MainMenu));

    // Any other error shows its text and the search goes on.
    MatchmakingScreen* again = Open();
    ASSERT_NE(again, nullptr);
    again->OnError("[MatchmakingService] StartLookingForMatch: Request failed with HTTP status 500");
    EXPECT_EQ(Popups().size(), 1u);
}

TEST_F(MatchmakingTest, AFoundMatchIsRoutedAndEndsTheSearch) {
    _server.Script("POST", "/matches/", Reply(200, R"({"match":"m1"})"));
    WriteMatch("Challenger_Choose");
    ASSERT_NE(Open(), nullptr);
    ASSERT_TRUE(engine().RunUntil([] { return Shown(T::EquippingOne); }, 3000)) << UI::Dump();
    const int searches = CountSent("POST", "/matches/");
    RunGameTime(7.0);
    EXPECT_EQ(CountSent("POST", "/matches/"), searches);
    EXPECT_FALSE(UI::TryFindObject(SCREEN)) << "the pick step replaces the search";
}

}  // namespace
}  // namespace vxc::testing
