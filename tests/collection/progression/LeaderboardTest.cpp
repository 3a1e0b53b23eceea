// The global and arena leaderboards with their paging, reward bands and season countdown, and
// the arena reward popup, driven through name paths against the loopback server.

#include <gtest/gtest.h>

#include <ctime>
#include <string>
#include <vector>

#include "collection/leaderboard/BattleArenaLeaderboardScreen.h"
#include "core/audio/AudioManager.h"
#include "core/screens/ScreenManager.h"
#include "engine/DeviceClock.h"
#include "engine/RectTransform.h"
#include "engine/ui/Image.h"
#include "tests/collection/CollectionFixture.h"

namespace vxc::testing {
namespace {

using engine::UI;
using T = GameScreenType;

// Each test scripts pages of ranks made by Page, opens a board and compares its list of rows and
// bands with the ranks that were sent. Arena tests first store the seasons through SetArenas,
// which also creates the timers that drive the countdown and the change of season. Times are given
// relative to the device clock by Iso, so the countdown texts can be predicted. ArenaRewardTest
// uses the same fixture for the popup that shows a reward and confirms it to the server.
const std::string BOARD = "Canvas/Spawn/LeaderboardScreen";
const std::string ARENA = "Canvas/Spawn/BattleArenaLeaderboardScreen";
const std::string REWARD = "Canvas/Spawn/BattleArenaRewardScreen";
const char GLOBAL_PATH[] = "/matches/leaderboard/";
const char ARENA_PATH[] = "/matches/battle-arenas/leaderboard/";

// Points are 1000 minus the rank, so rank 4 has 996. An empty next becomes null, which marks the
// last page. The text in own is put in as it is and describes the player's own place; passing
// "rank":null there makes the player unranked.
std::string Page(const std::vector<int>& ranks, const std::string& next, int current = 1,
                 const std::string& own = R"("rank":4,"score":900)") {
    std::string rows;
    for (std::size_t i = 0; i < ranks.size(); ++i) {
        rows += (i ? "," : "") + std::string(R"({"name":"P)") + std::to_string(ranks[i]) + R"(","points":)" +
                std::to_string(1000 - ranks[i]) + R"(,"rank":")" + std::to_string(ranks[i]) +
                R"(","uid":"u"})";
    }
    return "{" + own + R"(,"paginator":{"count":300,"next":)" + (next.empty() ? "null" : "\"" + next + "\"") +
           R"(,"current":)" + std::to_string(current) + R"(,"page_size":100,"results":[)" + rows + "]}}";
}

// The time is cut to whole seconds, so the moment lies up to a second earlier than asked for. A
// start 5 hours ahead therefore reads as 4h 59m once the board is open. gmtime_r keeps the text in
// UTC, as the Z at its end promises.
std::string Iso(std::chrono::seconds fromNow) {
    auto when = std::chrono::floor<std::chrono::seconds>(engine::DeviceClock::UtcNow() + fromNow);
    std::time_t seconds = std::chrono::system_clock::to_time_t(when);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[32];
    std::strftime(text, sizeof(text), "%Y-%m-%dT%H:%M:%SZ", &utc);
    return text;
}

class LeaderboardTest : public CollectionFixture {
protected:
    // The texts of the list in order: "#rank" for rows, "band" for reward bands.
    static std::vector<std::string> List(const std::string& screen) {
        std::vector<std::string> items;
        engine::GameObject& rows = UI::FindObject(screen + "/Rows");
        for (int i = 0; i < rows.childCount(); ++i) {
            engine::GameObject& child = rows.GetChild(i);
            // Rows of an old layout can still be children for a while after they were given up.
            // Counting them would make a new layout look as if it had been added below the old
            // one.
            if (child.IsDestroyRequested()) continue;
            // Only rows have a PlayerPosition child, which is what tells them from bands.
            items.push_back(child.FindChild("PlayerPosition") ? UI::ReadText(child, "PlayerPosition")
                                                              : "band");
        }
        return items;
    }
    // The index counts every child, bands included, and also those that List would skip. Values
    // are negative because the list grows downwards.
    static float Y(const std::string& screen, int index) {
        return UI::FindObject(screen + "/Rows").GetChild(index).rectTransform()->anchoredPosition().y;
    }
    void SetArenas(const std::string& json) {
        auto arenas = std::make_shared<BattleArenasData>();
        arenas->BattleArenas = Parse<std::vector<BattleArenaData>>(json);
        Game().SetBattleArenasData(arenas);
        // The countdown and the change of season run on these timers, so storing the data alone
        // would not be enough.
        Timers().CreateBattleArenaTimers(*arenas);
    }
};

TEST_F(LeaderboardTest, PagesFollowTheNextLinkAndAppendBelow) {
    const std::string next = server.BaseUrl() + "/matches/leaderboard/?page=2";
    // First page, then a failure, then the second page: the failed step must be repeated with the
    // same link and must not skip ahead.
    server.ScriptSequence(
        "GET", GLOBAL_PATH,
        {Reply(200, Page({1, 2, 3, 4}, next)), Reply(500, "down"), Reply(200, Page({5}, "", 2))});
    OpenScreen<BaseScreen>(T::Leaderboard);
    ASSERT_TRUE(Until([] { return List(BOARD).size() == 4; })) << UI::Dump();
    EXPECT_EQ(Raw(BOARD + "/MyStatsText"), "MY POSITION: <color=#FFEB04>#4</color>   900 PTS");
    // The first place has a colour of its own, the fourth the plain white one.
    EXPECT_EQ(Raw(BOARD + "/Rows/LeaderboardPosition/PlayerPosition"), "<color=#FFD600>#1</color>");
    EXPECT_EQ(Raw(BOARD + "/Rows/LeaderboardPosition[3]/PlayerPosition"), "<color=#FFFFFF>#4</color>");
    EXPECT_EQ(UI::ReadText(BOARD + "/Rows/LeaderboardPosition[3]/PlayerScore"), "996 PTS");
    // Rows are 75 apart, so the row at index 3 sits at 3 x -75 = -225.
    EXPECT_FLOAT_EQ(Y(BOARD, 3), -225.0f);
    EXPECT_TRUE(Shown(BOARD + "/NextPageButton"));
    EXPECT_FALSE(Shown(BOARD + "/BattleArenaLeaderboardToggle")) << "no arena season";
    auto first = RequestsTo("GET", GLOBAL_PATH);
    EXPECT_EQ(first[0].query, "");

    // A failed page lays out nothing again and leaves the button usable.
    ASSERT_TRUE(UI::Click(BOARD + "/NextPageButton"));
    // Off while the page is loading, so that a second tap cannot fetch and append the same page
    // twice.
    EXPECT_FALSE(Interactable(BOARD + "/NextPageButton"));
    ASSERT_TRUE(Until([] { return !ErrorTexts().empty(); }));
    engine().RunFrames(3);
    EXPECT_EQ(List(BOARD).size(), 4u);
    EXPECT_TRUE(Interactable(BOARD + "/NextPageButton"));

    ASSERT_TRUE(UI::Click(BOARD + "/NextPageButton"));
    ASSERT_TRUE(Until([] { return List(BOARD).size() == 5; }));
    engine().RunFrames(2);
    EXPECT_EQ(RequestsTo("GET", GLOBAL_PATH).back().query, "page=2") << "the link as the server gave it";
    EXPECT_EQ(List(BOARD).back(), "#5");
    // The new row continues the old spacing at 4 x -75 = -300, and the list grows to 5 x 75 = 375
    // so that it can be scrolled to its end.
    EXPECT_FLOAT_EQ(Y(BOARD, 4), -300.0f);
    EXPECT_FLOAT_EQ(UI::FindObject(BOARD + "/Rows").rectTransform()->sizeDelta().y, 375.0f);
    EXPECT_FALSE(Shown(BOARD + "/NextPageButton")) << "the last page";
    EXPECT_EQ(Raw(BOARD + "/MyStatsText"), "MY POSITION: <color=#FFEB04>#4</color>   900 PTS");
}

TEST_F(LeaderboardTest, AForeignNextLinkIsNotFollowedAndAnUnrankedPlayerIsShownSo) {
    // The link names another host. The own part has a null rank and no score, so the stats line
    // shows UNRANKED and leaves the place of the number empty, which explains the four blanks
    // before PTS.
    server.Script("GET", GLOBAL_PATH,
                  Reply(200, Page({1, 2}, "http://elsewhere.example/matches/leaderboard/?page=2", 1,
                                  R"("rank":null)")));
    OpenScreen<BaseScreen>(T::Leaderboard);
    ASSERT_TRUE(Until([] { return List(BOARD).size() == 2; }));
    EXPECT_EQ(Raw(BOARD + "/MyStatsText"), "MY POSITION: <color=#FFEB04>#UNRANKED</color>    PTS");
    ASSERT_TRUE(UI::Click(BOARD + "/NextPageButton"));
    ASSERT_TRUE(Until([] { return !ErrorTexts().empty(); }));
    engine().RunFrames(2);
    // The first page is the only request. The tap on the next page ends in an error, and the two
    // rows already shown stay.
    EXPECT_EQ(RequestsTo("GET", GLOBAL_PATH).size(), 1u) << "no request left the game server";
    EXPECT_EQ(List(BOARD).size(), 2u);
}

TEST_F(LeaderboardTest, ArenaBandsShowOnceBeforeTheRowsTheyReward) {
    // The season ends in 53h 3m 10s, which is 2d 5h 3m with ten seconds to spare, so loading the
    // board does not change the minute. The last reward starts at "x", which is no place, and must
    // give no band.
    SetArenas(
        R"([{"uid":"ba-1","start_at":")" + Iso(std::chrono::hours(-1)) + R"(","end_at":")" +
        Iso(std::chrono::hours(53) + std::chrono::minutes(3) + std::chrono::seconds(10)) +
        R"(","rewards":[{"place_from":"1","place_to":"1","xp":50},{"place_from":"2","place_to":"3","points":20},)"
        R"({"place_from":"4","place_to":"100","random_eggs_count":2},{"place_from":"x","xp":1}]}])");
    const std::string next = server.BaseUrl() + ARENA_PATH + "?page=2";
    // Ranks 101 and 102 lie past the last band, which ends at 100, so the second page adds two
    // rows and nothing else.
    server.ScriptSequence("GET", ARENA_PATH,
                          {Reply(200, Page({1, 2, 3, 4, 5}, next)), Reply(200, Page({101, 102}, "", 2))});
    // The arena board as the last sign-in fetched it: the player has a place.
    Game().SetBattleArenaLeaderboardData(
        std::make_shared<LeaderboardData>(Parse<LeaderboardData>(Page({}, ""))));
    OpenScreen<BaseScreen>(T::BattleArenaLeaderboard);
    ASSERT_TRUE(Until([] { return List(ARENA).size() == 8; })) << UI::Dump();
    // A band comes right before the first rank it covers: 1, then 2 to 3, then 4 to 100. Five rows
    // and three bands make the eight items waited for above.
    EXPECT_EQ(List(ARENA), (std::vector<std::string>{"band", "#1", "band", "#2", "#3", "band", "#4", "#5"}));
    // The first row starts at -100, below a band that is 100 high. A band takes more room than the
    // 75 of a row, so positions cannot be computed from the index alone.
    EXPECT_FLOAT_EQ(Y(ARENA, 1), -100.0f);
    EXPECT_EQ(UI::ReadText(ARENA + "/Rows/LeaderboardReward/XP"), "50 XP");
    // The first band grants only xp, and a part that is not granted is hidden, not shown as 0.
    EXPECT_FALSE(Shown(ARENA + "/Rows/LeaderboardReward/Points"));
    EXPECT_EQ(UI::ReadText(ARENA + "/Rows/LeaderboardReward[2]/Eggs/Count"), "2 X");
    EXPECT_EQ(UI::ReadText(ARENA + "/Rows/BattleArenaLeaderboardPosition/PlayerScore"), "999 BAP");
    EXPECT_TRUE(UI::ReadText(ARENA + "/EndsIn").starts_with("ENDS IN: 2d 5h 3m "))
        << UI::ReadText(ARENA + "/EndsIn");
    EXPECT_FALSE(Shown(ARENA + "/LockedLeaderboard")) << "the player has a place";

    ASSERT_TRUE(UI::Click(ARENA + "/NextPageButton"));
    ASSERT_TRUE(Until([] { return List(ARENA).size() == 10; }));
    EXPECT_EQ(List(ARENA).back(), "#102") << "no band is shown twice";
    const std::string before = UI::ReadText(ARENA + "/EndsIn");
    engine().RunFor(2.0);
    EXPECT_NE(UI::ReadText(ARENA + "/EndsIn"), before) << "counts down every second";
}

TEST_F(LeaderboardTest, APlayersNameIsShownAsWrittenNotAsMarkup) {
    // Written by hand, because Page can only make names such as P1 and this one needs tags in it.
    server.Script(
        "GET", GLOBAL_PATH,
        Reply(200, R"({"rank":1,"score":5,"paginator":{"next":null,"current":1,"page_size":100,)"
                   R"("results":[{"name":"<color=red>Bob</color><br><b>","points":5,"rank":"1"}]}})"));
    OpenScreen<BaseScreen>(T::Leaderboard);
    ASSERT_TRUE(Until([] { return List(BOARD).size() == 1; })) << UI::Dump();
    // Exactly as typed: no tag applied, nothing added.
    const std::string typed = "<color=red>Bob</color><br><b>";
    // ReadText leaves out tags that are applied, so getting the same text from it and from Raw
    // shows that the tags in the name count as plain characters.
    EXPECT_EQ(UI::ReadText(BOARD + "/Rows/LeaderboardPosition/PlayerName"), typed);
    EXPECT_EQ(Raw(BOARD + "/Rows/LeaderboardPosition/PlayerName"), typed);
    EXPECT_NE(UI::Dump().find("PlayerName | Text \"" + typed + "\""), std::string::npos) << UI::Dump();
    // The rank beside it is the game's own markup and still applies.
    EXPECT_EQ(UI::ReadText(BOARD + "/Rows/LeaderboardPosition/PlayerPosition"), "#1");
}

// A season a year long: its countdown moves every second, not every other one or never.
TEST_F(LeaderboardTest, AYearLongSeasonCountsDownEverySecond) {
    // 367 days and 18 hours are 31773600 seconds. Beyond 16777216 a float can hold only every
    // other whole number, so a countdown kept in a float would skip or stand still here. The 18
    // hours keep the day count at 367 for the whole test.
    SetArenas(R"([{"uid":"ba-1","start_at":")" + Iso(std::chrono::hours(-1)) + R"(","end_at":")" +
              Iso(std::chrono::hours(367 * 24 + 18)) + R"(","rewards":[]}])");
    server.Script("GET", ARENA_PATH, Reply(200, Page({1}, "")));
    OpenScreen<BaseScreen>(T::BattleArenaLeaderboard);
    ASSERT_TRUE(Until([] { return List(ARENA).size() == 1; }));
    std::vector<std::string> shown{UI::ReadText(ARENA + "/EndsIn")};
    for (int i = 0; i < 4; ++i) {
        engine().RunFor(1.0);
        shown.push_back(UI::ReadText(ARENA + "/EndsIn"));
    }
    // Each text is compared with the one a second before it, so a countdown that moves only every
    // other second fails too.
    for (std::size_t i = 1; i < shown.size(); ++i) {
        EXPECT_NE(shown[i], shown[i - 1]) << ::testing::PrintToString(shown);
        EXPECT_TRUE(shown[i].starts_with("ENDS IN: 367d ")) << shown[i];
    }
}

TEST_F(LeaderboardTest, AnEndedSeasonReloadsWithTheNextOneAndTheLastClosesToTheMenu) {
    // Two seconds are enough to load the board and see the season running before it ends by
    // itself.
    SetArenas(R"([{"uid":"ba-1","start_at":")" + Iso(std::chrono::hours(-1)) + R"(","end_at":")" +
              Iso(std::chrono::seconds(2)) + R"(","rewards":[{"place_from":"1","xp":5}]}])");
    server.ScriptSequence("GET", ARENA_PATH,
                          {Reply(200, Page({1}, "")), Reply(200, Page({1}, "", 1, R"("rank":null)"))});
    // The first refetch brings a season that starts in a day, the second an empty list. Together
    // they cover both ways a timer can end: with a next season and without one.
    server.ScriptSequence("GET", "/matches/battle-arenas/",
                          {Reply(200, R"([{"uid":"ba-2","start_at":")" + Iso(std::chrono::hours(24)) +
                                          R"(","end_at":")" + Iso(std::chrono::hours(48)) + R"("}])"),
                           Reply(200, "[]")});
    OpenScreen<BaseScreen>(T::BattleArenaLeaderboard);
    ASSERT_TRUE(Until([] { return List(ARENA).size() == 2; }));
    EXPECT_TRUE(UI::ReadText(ARENA + "/EndsIn").starts_with("ENDS IN: ")) << UI::ReadText(ARENA + "/EndsIn");

    // The season ends: the arenas are refetched and the next season is scheduled.
    ASSERT_TRUE(Until([&] { return RequestsTo("GET", ARENA_PATH).size() == 2; }));
    ASSERT_TRUE(Until([] { return List(ARENA).size() == 1; })) << UI::Dump();
    EXPECT_EQ(List(ARENA), (std::vector<std::string>{"#1"}))
        << "laid out anew, not below; the new season has no bands";
    EXPECT_TRUE(Shown(ARENA + "/LockedLeaderboard"));
    EXPECT_EQ(UI::ReadText(ARENA + "/LockedLeaderboard/LockedHeaderText"), "NEXT BATTLE ARENA COMING SOON");
    EXPECT_TRUE(UI::ReadText(ARENA + "/EndsIn").starts_with("STARTS IN: "))
        << UI::ReadText(ARENA + "/EndsIn");

    // That season's start timer ends with no arena left: back to the main menu.
    Timers().GetTimerById(TimerType::BattleArena, "BattleArenaSeasonStart")->UpdateTimeLeft(0.0f);
    ASSERT_TRUE(Until([] { return !UI::TryFindObject(ARENA); })) << UI::Dump();
    EXPECT_TRUE(Shown("Canvas/Spawn/MainMenuScreen"));
}

TEST_F(LeaderboardTest, TheGlobalBoardOffersTheArenaPageWhileASeasonIsScheduled) {
    // The season starts in 5 hours and is not running yet, which is already enough for the toggle
    // to be offered.
    SetArenas(R"([{"uid":"ba-1","start_at":")" + Iso(std::chrono::hours(5)) + R"(","end_at":")" +
              Iso(std::chrono::hours(50)) + R"("}])");
    server.Script("GET", GLOBAL_PATH, Reply(200, Page({1}, "")));
    server.Script("GET", ARENA_PATH, Reply(200, Page({1}, "")));
    OpenScreen<BaseScreen>(T::Leaderboard);
    ASSERT_TRUE(Until([] { return List(BOARD).size() == 1; }));
    ASSERT_TRUE(Shown(BOARD + "/BattleArenaLeaderboardToggle"));
    EXPECT_TRUE(Shown(BOARD + "/PageIndex"));
    ASSERT_TRUE(UI::Click(BOARD + "/BattleArenaLeaderboardToggle"));
    // The arena board sits inside the global one here but keeps its own layout, so the helpers
    // work with the longer path.
    const std::string page = BOARD + "/ArenaPage/BattleArenaLeaderboardScreen";
    ASSERT_TRUE(Until([&] { return List(page).size() == 1; })) << UI::Dump();
    // The player has rank 4 in the reply, yet the board is locked, since the season has not begun.
    EXPECT_TRUE(Shown(page + "/LockedLeaderboard"));
    EXPECT_TRUE(UI::ReadText(page + "/EndsIn").starts_with("STARTS IN: 4h 59m"))
        << UI::ReadText(page + "/EndsIn");
}

class ArenaRewardTest : public LeaderboardTest {
protected:
    // The main menu is opened first, so that the popup has a screen to appear over. As in any
    // helper, a failed ASSERT here returns to the test without ending it.
    void ShowReward(const std::string& json) {
        OpenScreen<BaseScreen>(T::MainMenu);
        engine().RunFrame();
        ScreenManager::Instance()->ShowBattleArenaRewardPopup(Parse<BattleArenaRewards>(json));
        ASSERT_TRUE(Until([] { return Shown(REWARD); })) << UI::Dump();
    }
};

TEST_F(ArenaRewardTest, TheRewardShowsWhatItGrantsAndIsAcknowledgedOnContinue) {
    // The delay keeps the acknowledgement under way while both buttons are checked.
    ScriptedReply slow = Reply(200, "");
    slow.delay = std::chrono::milliseconds(100);
    server.Script("PATCH", "/matches/battle-arenas/results/r-1/ack/", slow);
    server.Script("GET", "/matches/eggs/", Reply(200, R"({"eggs_available":[],"eggs_progress":[]})"));
    // The 2 common eggs and the 1 rare egg are added up to "3 X". Points of 0 count as not granted
    // and hide their text.
    ShowReward(R"({"uid":"r-1","xp":40,"points":0,"eggs_common":2,"eggs_rare":1})");
    EXPECT_EQ(UI::ReadText(REWARD + "/XPText"), "40 XP");
    EXPECT_FALSE(Shown(REWARD + "/PointsText"));
    EXPECT_EQ(UI::ReadText(REWARD + "/Eggs/Count"), "3 X");
    EXPECT_EQ(UI::Find<engine::Image>(REWARD + "/Eggs/EggImage").sprite(), "egg_reward_1_3");
    EXPECT_FALSE(Shown(REWARD + "/EggsBetter"));

    ASSERT_TRUE(UI::Click(REWARD + "/ContinueButton"));
    EXPECT_FALSE(Interactable(REWARD + "/ContinueButton"));
    // Continue turns off the close button as well, so the popup cannot be left while the reward is
    // still being confirmed.
    EXPECT_FALSE(Interactable(REWARD + "/CloseButton"));
    ASSERT_TRUE(Until([] { return !UI::TryFindObject(REWARD); }));
    EXPECT_EQ(RequestsTo("PATCH", "/matches/battle-arenas/results/r-1/ack/").size(), 1u);
}

// The popup restarts a win sound that still plays and is silent otherwise.
TEST_F(ArenaRewardTest, TheWinSoundPlaysAgainOnlyWhileItIsPlaying) {
    AudioManager& audio = *AudioManager::Instance();
    ShowReward(R"({"uid":"r-1","xp":40})");
    // No win sound was playing, so the first popup must not start one.
    EXPECT_EQ(audio.PlayCount(SoundType::SFXEndWin), 0);

    audio.Play(SoundType::SFXEndWin);
    ASSERT_TRUE(audio.IsPlaying(SoundType::SFXEndWin));
    ScreenManager::Instance()->ShowBattleArenaRewardPopup(
        Parse<BattleArenaRewards>(R"({"uid":"r-2","xp":5})"));
    // The direct Play was the first count, and the restart by the second popup makes it 2.
    ASSERT_TRUE(Until([&] { return audio.PlayCount(SoundType::SFXEndWin) == 2; }));
}

TEST_F(ArenaRewardTest, AFailedAcknowledgementKeepsThePopupUsable) {
    server.Script("PATCH", "/matches/battle-arenas/results/r-1/ack/", Reply(500, "down"));
    server.Script("GET", "/matches/eggs/", Reply(200, R"({"eggs_available":[],"eggs_progress":[]})"));
    ShowReward(R"({"uid":"r-1","xp":40})");
    ASSERT_TRUE(UI::Click(REWARD + "/ContinueButton"));
    ASSERT_TRUE(Until([] { return !ErrorTexts().empty(); }));
    engine().RunFrames(3);
    // The reward has not been confirmed after a 500, so the popup stays with both buttons usable
    // and the player can try again.
    EXPECT_TRUE(Shown(REWARD));
    EXPECT_TRUE(Interactable(REWARD + "/ContinueButton"));
    EXPECT_TRUE(Interactable(REWARD + "/CloseButton"));
}

}  // namespace
}  // namespace vxc::testing
