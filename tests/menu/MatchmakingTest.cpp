/*
 * Tests the search for a match: its repeated requests, its cancelling, its errors, and the way
 * from a found match to the right screen. A test scripts the server's replies, opens the search
 * screen, lets game time run and compares the numbers of requests sent. The search repeats every
 * three seconds, and most run lengths are chosen around that interval. What must not happen is
 * tested by running on for longer than an interval and expecting unchanged counts. The cancel
 * tests depend on reply delays, which decide what is still open when the button is clicked.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/match/WaitlistData.h"
#include "core/persistence/PrefsHandler.h"
#include "core/screens/ScreenTemplates.h"
#include "core/state/ScreenEvents.h"
#include "engine/Time.h"
#include "menu/MatchmakingScreen.h"
#include "menu/TooLongInQueuePopup.h"
#include "tests/menu/MatchFixture.h"

namespace vxc::testing {
namespace {

using T = GameScreenType;
using engine::UI;

// Kept as a path and not as a pointer, because the screen is destroyed, and in some tests opened
// again, while a test runs.
constexpr char SCREEN[] = "Canvas/Spawn/MatchmakingScreen";

// Starts from the main menu with a server that accepts searches but names no match.
class MatchmakingTest : public MatchFixture {
protected:
    MatchmakingTest() {
        Canvas()->ShowScreen(T::MainMenu);  // the signed-in player is in: no sign-in run interferes
        engine().RunFrames(2);
        // The empty object names no match, so the search goes on by default. Tests that need a
        // match or an error script this route again.
        _server.Script("POST", "/matches/", Reply(200, "{}"));
        _server.Script("DELETE", "/matches/", Reply(200, ""));
    }
    void TearDown() override {
        // RandomBit is static and would carry one test's function over into the next, so it is
        // cleared before the fixture goes down.
        MatchmakingScreen::RandomBit = nullptr;
        MatchFixture::TearDown();
    }
    // Opens the screen by the event that the menu listens to, and returns null if no such screen
    // is there afterwards. The random flag is set after the opening but before another frame runs,
    // so the screen can still see it when its search starts.
    MatchmakingScreen* Open(bool random = false) {
        ScreenEvents::OnGameScreenOpenedInvoke(T::Matchmaking);
        auto* screen = UI::TryFind<MatchmakingScreen>(SCREEN);
        if (screen) screen->SearchingRandomMode = random;
        return screen;
    }
    // Runs game time in frames, letting replies land.
    void RunGameTime(double seconds) {
        // The end is fixed once from the current game time. The 100000 frames are only a cap that
        // stops the loop if the clock does not get there.
        const double end = engine::Time::time() + seconds;
        engine().RunUntil([&] { return engine::Time::time() >= end; }, 100000);
    }
    // The same, counting the Error popups that open meanwhile (they hide by themselves).
    int RunCountingPopups(double seconds) {
        const double end = engine::Time::time() + seconds;
        int opened = 0;
        // Popups that are already open are the starting value, so they are not counted as new.
        std::size_t showing = Popups().size();
        engine().RunUntil(
            [&] {
                const std::size_t now = Popups().size();
                // Only a rise is counted, and a popup that hides lowers the remembered number. The
                // sizes 0, 1, 1, 0, 1 therefore give 2 openings, although no more than one popup
                // shows at a time.
                if (now > showing) opened += static_cast<int>(now - showing);
                showing = now;
                return engine::Time::time() >= end;
            },
            100000);
        return opened;
    }
};

TEST_F(MatchmakingTest, TheSearchIsPostedEveryThreeSecondsUntilCancelledAndNothingAfter) {
    ASSERT_NE(Open(), nullptr);
    // Ten seconds hold the searches at 0, 3, 6 and 9; the next one would be due at 12. The run
    // ends well away from either, so small delays do not change the count.
    RunGameTime(10.0);
    const int searches = CountSent("POST", "/matches/");
    EXPECT_EQ(searches, 4) << "at 0, 3, 6 and 9 s";
    EXPECT_EQ(CountSent("GET", "/matches/"), 2) << "the main menu's check, and the search's own first, once";

    ASSERT_TRUE(UI::Click(std::string(SCREEN) + "/CloseButton"));
    // Checked before another frame runs: the click itself locks the button, so a second click
    // cannot send a second stop while the first is open.
    EXPECT_FALSE(UI::Find<engine::Button>(std::string(SCREEN) + "/CloseButton").interactable());
    ASSERT_TRUE(engine().RunUntil([] { return Shown(T::ChooseMode); }, 2000)) << UI::Dump();
    RunGameTime(10.0);
    EXPECT_EQ(CountSent("POST", "/matches/"), searches) << "nothing is sent after the cancel";
    EXPECT_EQ(CountSent("DELETE", "/matches/"), 1);
    EXPECT_FALSE(UI::TryFindObject(SCREEN));
}

TEST_F(MatchmakingTest, ARefusedStopKeepsTheScreenWithItsCloseButtonUsable) {
    // The server refuses the stop. The screen must then neither close nor stay locked, or the
    // player would have no way out.
    _server.Script("DELETE", "/matches/", Reply(500, "{}"));
    ASSERT_NE(Open(), nullptr);
    RunGameTime(1.0);
    ASSERT_TRUE(UI::Click(std::string(SCREEN) + "/CloseButton"));
    RunGameTime(1.0);
    // The stop's callbacks stopped the search; the screen stays and can be closed again.
    ASSERT_TRUE(UI::TryFindObject(SCREEN));
    const int searches = CountSent("POST", "/matches/");
    // Seven seconds cover two search intervals, so a search that was still running would have
    // raised the count.
    RunGameTime(7.0);
    EXPECT_EQ(CountSent("POST", "/matches/"), searches);
    EXPECT_TRUE(UI::Find<engine::Button>(std::string(SCREEN) + "/CloseButton").interactable()) << UI::Dump();
}

// The rows without an eligible alien expect the open universe whatever the queues are. With one,
// the arena is expected at 3/2 and at 2/6, but the open universe at 6/2 and 0/1, so the longer
// queue is not simply the better one. The equal queues 4/4 and 0/0 are left to the coin, where 1
// means the arena.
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
        // The coin is passed as a function, so the decision can ask for it when it needs it. The
        // row's value makes the result repeatable.
        EXPECT_EQ(MatchmakingScreen::DecideBattleArenaMode(row.arena, row.open, row.eligible,
                                                           [&] { return row.coin; }),
                  row.battleArena);
    }

    // On the screen: the queue sizes come from the server.
    _server.Script("GET", "/matches/status/",
                   Reply(200, R"({"players_battle_arenas":2,"players_open_universe":6})"));
    // A 1 speaks for the arena in the table, and so would the queues 2/6 with an eligible alien.
    // The open-universe search expected below can then only be due to the missing alien.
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
    // Taken as a base because only the one stop that belongs to the long wait is of interest; it
    // is compared with +1 below.
    const int stopsBefore = CountSent("DELETE", "/matches/");
    // The server turns the search away as the development server does.
    _server.Script("POST", "/matches/", Reply(400, R"(["too_long_in_queue"])"));
    EXPECT_TRUE(engine().RunUntil(
        [] { return UI::TryFindObject(std::string(SCREEN) + "/TooLongInQueuePopup") != nullptr; }, 3000))
        << UI::Dump();
    EXPECT_TRUE(Popups().empty()) << "no error popup over it";
    const int searches = CountSent("POST", "/matches/");
    RunGameTime(7.0);
    EXPECT_EQ(CountSent("POST", "/matches/"), searches) << "the search stopped";
    EXPECT_EQ(CountSent("DELETE", "/matches/"), stopsBefore + 1) << "the screen told the server it stopped";

    ASSERT_TRUE(UI::Click(std::string(SCREEN) + "/TooLongInQueuePopup/CloseButton"));
    engine().RunFrames(2);
    EXPECT_FALSE(UI::TryFindObject(SCREEN));
    EXPECT_TRUE(Shown(T::MainMenu));

    // Any other error shows its text and the search goes on.
    _server.Script("POST", "/matches/", Reply(200, "{}"));
    MatchmakingScreen* again = Open();
    ASSERT_NE(again, nullptr);
    // Called directly, so the popup for an ordinary error is tested without a failing request.
    again->OnError("[MatchmakingService] StartLookingForMatch: Request failed with HTTP status 500");
    EXPECT_EQ(Popups().size(), 1u);
}

TEST_F(MatchmakingTest, AFoundMatchIsRoutedAndEndsTheSearch) {
    _server.Script("POST", "/matches/", Reply(200, R"({"match":"m1"})"));
    // The document already stands past the acceptance, so the route has to lead straight to the
    // pick and must not stop at AcceptGame.
    WriteMatch("Challenger_Choose");
    ASSERT_NE(Open(), nullptr);
    ASSERT_TRUE(engine().RunUntil([] { return Shown(T::EquippingOne); }, 3000)) << UI::Dump();
    const int searches = CountSent("POST", "/matches/");
    RunGameTime(7.0);
    EXPECT_EQ(CountSent("POST", "/matches/"), searches);
    EXPECT_FALSE(UI::TryFindObject(SCREEN)) << "the pick step replaces the search";
}

// The search reply and the document come by separate ways, so the match can be named before its
// document exists. During that time the search has to pause instead of asking again.
TEST_F(MatchmakingTest, AMatchDocumentThatComesLateIsWaitedForWithoutFloodingTheServer) {
    _server.Script("POST", "/matches/", Reply(200, R"({"match":"m1"})"));
    ASSERT_NE(Open(), nullptr);
    // Five seconds go past the next search interval, so a search that did not pause would have
    // sent a second request. The expectation of no popup needs FIRST_DOCUMENT_WAIT_SECONDS to be
    // longer than these five seconds.
    EXPECT_EQ(RunCountingPopups(5.0), 0) << UI::Dump();
    EXPECT_EQ(CountSent("POST", "/matches/"), 1) << "one search: the server named the match";
    WriteMatch("Waiting_Accept");
    ASSERT_TRUE(engine().RunUntil([] { return Shown(T::AcceptGame); }, 500)) << UI::Dump();
    EXPECT_FALSE(UI::TryFindObject(SCREEN));
    EXPECT_EQ(CountSent("POST", "/matches/"), 1);
}

TEST_F(MatchmakingTest, AMatchDocumentThatNeverComesSaysSoOnceAndSearchesAgainAfterThePause) {
    _server.Script("POST", "/matches/", Reply(200, R"({"match":"m1"})"));
    ASSERT_NE(Open(), nullptr);
    const double wait = MatchmakingScreen::FIRST_DOCUMENT_WAIT_SECONDS;
    // With a wait of W seconds, the first search goes out at about 0 and the popup comes at about
    // W. The run ends at W + 1, still inside the three-second pause, so one request is expected.
    const int popups = RunCountingPopups(wait + 1.0);
    EXPECT_EQ(popups, 1);
    EXPECT_EQ(CountSent("POST", "/matches/"), 1) << "the pause comes before the next search";
    // The second search goes out at about W + 3 and its wait ends at about 2W + 3. This run ends
    // at 2W + 5, so the second wait has failed as well, without another popup, and the third
    // search at about 2W + 6 is not yet due.
    EXPECT_EQ(RunCountingPopups(3.0 + wait + 1.0), 0) << "at most one such popup";
    EXPECT_EQ(CountSent("POST", "/matches/"), 2);
    EXPECT_TRUE(Shown(T::Matchmaking)) << "Cancel stays the way out";
    EXPECT_TRUE(UI::Find<engine::Button>(std::string(SCREEN) + "/CloseButton").interactable());
}

TEST_F(MatchmakingTest, AMatchRoutedToTheWaitingScreenLeavesNoSearchBehindForTheNextPlay) {
    _server.Script("POST", "/matches/", Reply(200, R"({"match":"m1"})"));
    WriteMatch("Ready");
    ASSERT_NE(Open(), nullptr);
    ASSERT_TRUE(engine().RunUntil([] { return Shown(T::WaitingForOpponent); }, 3000)) << UI::Dump();
    engine().RunFrames(2);
    EXPECT_FALSE(UI::TryFindObject(SCREEN)) << "the waiting step replaces the search";

    // The match is over; the player plays again: a new search goes out.
    UI::Find<BaseScreen>("Canvas/Spawn/" + ScreenTemplates::DefaultScreenTemplate(T::WaitingForOpponent))
        .DestroyScreen();
    _server.Script("POST", "/matches/", Reply(200, "{}"));
    const int searches = CountSent("POST", "/matches/");
    ASSERT_NE(Open(), nullptr);
    RunGameTime(1.0);
    // One second holds only the first request of the new search. No request would mean that the
    // old match still blocks it, and two would mean that an old search still runs beside it.
    EXPECT_EQ(CountSent("POST", "/matches/"), searches + 1);
}

// The search request is on its way when the player cancels; the server pairs the player anyway.
TEST_F(MatchmakingTest, ASearchReplyAfterCancelOpensNothingAndTheServerHearsTheCancelAgain) {
    ScriptedReply late = Reply(200, R"({"match":"m1"})");
    // The delay leaves time to click Cancel between the sending of the search and its reply.
    late.delay = std::chrono::milliseconds(300);
    _server.Script("POST", "/matches/", late);
    WriteMatch("Waiting_Accept");
    ASSERT_NE(Open(), nullptr);
    // Cancelling before the request is sent would test something else, so the click waits until
    // the server has seen it.
    ASSERT_TRUE(engine().RunUntil([&] { return CountSent("POST", "/matches/") == 1; }, 2000));
    ASSERT_TRUE(UI::Click(std::string(SCREEN) + "/CloseButton"));
    ASSERT_TRUE(engine().RunUntil([] { return Shown(T::ChooseMode); }, 2000)) << UI::Dump();
    // The reply lands after the cancel: the server is told once more, after it.
    ASSERT_TRUE(engine().RunUntil([&] { return CountSent("DELETE", "/matches/") == 2; }, 5000)) << UI::Dump();
    // The last request has to be the second stop. It comes after the reply that named m1, so the
    // server hears of the cancel after it has paired the player.
    EXPECT_EQ(_server.Requests().back().verb, "DELETE");
    RunGameTime(5.0);
    EXPECT_FALSE(Shown(T::AcceptGame)) << UI::Dump();
    EXPECT_TRUE(Shown(T::ChooseMode));
    EXPECT_EQ(CountSent("POST", "/matches/"), 1);
    // The match could have been kept in three places: in memory, in the stored preferences and as
    // the followed match's uid. Each is checked, since the screens alone would not show a
    // leftover.
    EXPECT_FALSE(LocalDataStorage::Instance()->FirestoreData->GetWaitlistData()->Match);
    EXPECT_FALSE(PrefsHandler::TryLoadData<WaitlistData>("WaitlistData"));
    EXPECT_EQ(LocalDataStorage::Instance()->CachedAPIData->MatchUid, "") << "m1 was never followed";
}

// The match was named before the cancel, and its handling is still under way (a slow
// maintenance reply), as is the stop: the cancel ends it there.
TEST_F(MatchmakingTest, AMatchFoundJustBeforeCancelIsRoutedNowhereAndNoSearchFollows) {
    _server.Script("POST", "/matches/", Reply(200, R"({"match":"m1"})"));
    ScriptedReply slowMaintenance = Reply(200, "{}");
    slowMaintenance.delay = std::chrono::milliseconds(300);
    _server.Script("GET", "/maintenance/", slowMaintenance);
    ScriptedReply slowStop = Reply(200, "");
    // The stop takes 1500 ms and the maintenance reply 300 ms, so the found match would be routed
    // while the stop is still open. The cancel has to count from the click and not from the stop's
    // reply.
    slowStop.delay = std::chrono::milliseconds(1500);
    _server.Script("DELETE", "/matches/", slowStop);
    WriteMatch("Waiting_Accept");
    ASSERT_NE(Open(), nullptr);
    // The found match's maintenance request is on its way.
    auto handling = [&] {
        bool searched = false;
        for (const auto& request : _server.Requests()) {
            searched |= request.verb == "POST" && request.path == "/matches/";
            if (searched && request.verb == "GET" && request.path == "/maintenance/") return true;
        }
        return false;
    };
    ASSERT_TRUE(engine().RunUntil(handling, 2000));
    ASSERT_TRUE(UI::Click(std::string(SCREEN) + "/CloseButton"));
    ASSERT_TRUE(engine().RunUntil([] { return Shown(T::ChooseMode); }, 5000)) << UI::Dump();
    RunGameTime(5.0);
    EXPECT_FALSE(Shown(T::AcceptGame)) << UI::Dump();
    EXPECT_EQ(CountSent("POST", "/matches/"), 1) << "nothing is searched after the cancel";
    EXPECT_TRUE(Popups().empty()) << ::testing::PrintToString(Popups());
}

}  // namespace
}  // namespace vxc::testing
