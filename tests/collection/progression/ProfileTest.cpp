// The profile screen with its panels and collectibles, driven through name paths against the
// loopback server.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "collection/profile/MatchHistoryPanel.h"
#include "collection/profile/ProfileScreen.h"
#include "core/state/TimerEvents.h"
#include "engine/RectTransform.h"
#include "tests/collection/CollectionFixture.h"

namespace vxc::testing {
namespace {

using engine::UI;
using T = GameScreenType;

// Seeds player, leaderboard and win-rate data first, then opens the profile screen and checks what
// that data became in the texts, tiles and rectangles found by path. The fixture's constructor
// gives every test the same base data, and a test about trophies or emotes adds its own records
// with SetProfile before it calls Open. Clicks and timer events then change the screen, and the
// tests run frames between a click and a reading where tiles have to be rebuilt.
const std::string PROFILE = "Canvas/Spawn/ProfileScreen";
const std::string COLLECTIBLES = PROFILE + "/Panels/Collectibles";

class ProfileTest : public CollectionFixture {
protected:
    // These values have to be in place before Open, because the tests read the XP and leaderboard
    // texts straight after it. The win rate is the exception: it is scripted as a server reply, so
    // it reaches the screen later and has to be waited for.
    ProfileTest() {
        server.Script("GET", "/matches/winrate/", Reply(200, R"({"winrate":57.26})"));
        auto tasks = std::make_shared<DailyTaskData>();
        tasks->XP = 1250;
        Game().SetDailyTaskData(tasks);
        Game().SetLeaderboardData(
            std::make_shared<LeaderboardData>(Parse<LeaderboardData>(R"({"rank":12,"score":340})")));
        Game().SetBattleArenaLeaderboardData(
            std::make_shared<LeaderboardData>(Parse<LeaderboardData>(R"({"rank":3,"score":75})")));
    }
    // Replaces the whole profile with one parsed from the JSON. The tests call it before Open so
    // that the first build of the tiles already sees the records.
    void SetProfile(const std::string& json) {
        Player().SetPlayerProfileData(std::make_shared<PlayerProfileData>(Parse<PlayerProfileData>(json)));
    }
    void Open() {
        OpenScreen<BaseScreen>(T::Profile);
        engine().RunFrames(2);
    }
    // Gives the height of the rectangle's upper edge relative to its anchor, whatever the pivot
    // is. With y 0, height 100 and pivot 0.5 the result is 50; with pivot 1 it is the position
    // itself. Comparing edges rather than positions keeps the full-screen test independent of the
    // pivot.
    static float Top(const std::string& path) {
        engine::RectTransform* rect = UI::FindObject(path).rectTransform();
        return rect->anchoredPosition().y + rect->sizeDelta().y * (1.0f - rect->pivot().y);
    }
    static float Height(const std::string& path) {
        return UI::FindObject(path).rectTransform()->sizeDelta().y;
    }
};

TEST_F(ProfileTest, TheUpperPartShowsThePlayerAndTheArenaTextsFollowTheSeason) {
    Open();
    EXPECT_EQ(UI::ReadText(PROFILE + "/Upper/Username"), "Ann");
    EXPECT_EQ(UI::ReadText(PROFILE + "/Upper/PlayerXp"), "XP: 1250");
    EXPECT_EQ(UI::ReadText(PROFILE + "/Upper/OpenUniversePosition"), "#12");
    EXPECT_EQ(UI::ReadText(PROFILE + "/Upper/OpenUniversePoints"), "340 PTS");
    // The leaderboard data already holds rank 3 and score 75 here, so the placeholder shows that
    // the season decides what is displayed, not the presence of data.
    EXPECT_EQ(UI::ReadText(PROFILE + "/Upper/BattleArenaPosition"), "#POSITION") << "no arena season";
    EXPECT_EQ(UI::ReadText(PROFILE + "/Upper/BattleArenaPoints"), "BATTLE ARENA BAP");
    EXPECT_EQ(UI::Find<engine::Text>(PROFILE + "/Upper/BattleArenaPoints").color(),
              ProfileScreen::DEFAULT_DISABLED_COLOR);
    // The text stays "--" until the server's reply has been handled, so reading it at once would
    // race with the request. The scripted 57.26 is then rounded to one decimal, 57.3.
    ASSERT_TRUE(Until([] { return UI::ReadText(PROFILE + "/Upper/PlayerWinrate") != "--"; }));
    EXPECT_EQ(UI::ReadText(PROFILE + "/Upper/PlayerWinrate"), "57.3%");
    EXPECT_EQ(UI::Find<engine::Text>(PROFILE + "/Upper/PlayerWinrate").color(), engine::Color::White());

    // The season's state changes through the name of the timer that ended: the start timer running
    // out puts the arena's rank and points on screen, the end timer running out brings the
    // placeholder back. No frame is run in between, so the texts must change within the call.
    TimerEvents::OnBattleArenaTimerEndedInvoke("BattleArenaSeasonStart");
    EXPECT_EQ(UI::ReadText(PROFILE + "/Upper/BattleArenaPosition"), "#3");
    EXPECT_EQ(UI::ReadText(PROFILE + "/Upper/BattleArenaPoints"), "75 BAP");
    EXPECT_EQ(UI::Find<engine::Text>(PROFILE + "/Upper/BattleArenaPoints").color(), engine::Color::White());
    TimerEvents::OnBattleArenaTimerEndedInvoke("BattleArenaSeasonEnd");
    EXPECT_EQ(UI::ReadText(PROFILE + "/Upper/BattleArenaPosition"), "#POSITION");
}

// The player reads words on the tabs, not the objects' names.
TEST_F(ProfileTest, TheTabsAreLabelledForThePlayer) {
    Open();
    struct Case {
        std::string path, label;
    };
    for (const Case& c : std::vector<Case>{{PROFILE + "/Tabs/CollectiblesTab", "COLLECTIBLES"},
                                           {PROFILE + "/Tabs/MatchHistoryTab", "MATCH HISTORY"},
                                           {PROFILE + "/Tabs/ReferralsTab", "REFERRALS"},
                                           {PROFILE + "/Tabs/FriendsTab", "FRIENDS"},
                                           {COLLECTIBLES + "/SubTabs/TrophiesTab", "TROPHIES"},
                                           {COLLECTIBLES + "/SubTabs/EmotesTab", "EMOTES"},
                                           {COLLECTIBLES + "/SubTabs/BordersTab", "BORDERS"},
                                           {COLLECTIBLES + "/SubTabs/ArenasTab", "ARENAS"},
                                           {COLLECTIBLES + "/FullScreenButton", "FULL SCREEN"}}) {
        EXPECT_EQ(UI::ReadText(c.path + "/Label"), c.label) << c.path;
    }
}

// The match-history tab's day blocks and rows, as designers lay them out.
TEST_F(ProfileTest, TheMatchHistoryPanelHoldsItsDayAndMatchTemplates) {
    Open();
    auto& panel = UI::Find<MatchHistoryPanel>(PROFILE + "/Panels/MatchHistory");
    ASSERT_NE(panel.DayMatchHistorySpawnTransform(), nullptr);
    // The templates are nested: the panel supplies the day block, and the component on that new
    // block supplies the row template and the transform for its rows. Each step needs the object
    // made before it, which is why the null checks are assertions that stop the test.
    engine::GameObject* day = engine::Templates::Instantiate(panel.DayMatchHistoryTemplate(),
                                                             panel.DayMatchHistorySpawnTransform());
    ASSERT_NE(day, nullptr);
    auto* history = day->GetComponent<DayMatchHistory>();
    ASSERT_NE(history, nullptr);
    engine::GameObject* row =
        engine::Templates::Instantiate(history->MatchTemplate(), history->MatchSpawnTransform());
    ASSERT_NE(row, nullptr);
    auto* field = row->GetComponent<MatchField>();
    ASSERT_NE(field, nullptr);
    // The fields are collected as base component pointers so that one loop can check texts and
    // images alike; a null one means the row template lacks that link.
    for (const engine::Component* part : std::vector<const engine::Component*>{
             field->YourName(), field->EnemyName(), field->YourAlienImage(), field->EnemyAlienImage(),
             field->DateTime(), field->MatchResult()}) {
        EXPECT_NE(part, nullptr);
    }
    EXPECT_EQ(panel.DayMatchHistorySpawnTransform()->childCount(), 1);
}

TEST_F(ProfileTest, TrophyTiersUnlockUpToThePlayersRarity) {
    // The first trophy carries two rarities, silver inside user_trophy and gold beside it. Only
    // the player's own silver may decide the locks. The second has a null user_trophy, the case of
    // a trophy not yet won.
    SetProfile(
        R"({"trophies":[{"title":"Wins","key":"trophy_wins","user_trophy":{"rarity":"silver"},"rarity":"gold"},)"
        R"({"title":"Eggs","key":"trophy_eggs","user_trophy":null}]})");
    Open();
    engine::GameObject& grid = UI::FindObject(COLLECTIBLES + "/Trophies/Grid");
    ASSERT_EQ(grid.childCount(), 20) << "ten tiers per trophy";
    for (int tier = 0; tier < 10; ++tier) {
        // Tiles come in record order, ten for each trophy, so 0 to 9 belong to Wins and 10 to 19
        // to Eggs. Silver opens tiers 1 to 5, which are indexes 0 to 4, and index 5 is the first
        // one locked.
        EXPECT_EQ(grid.GetChild(tier).FindChild("Lock")->activeSelf(), tier >= 5) << "tier " << tier + 1;
        EXPECT_TRUE(grid.GetChild(10 + tier).FindChild("Lock")->activeSelf()) << "no trophy held";
    }
    // Four rows of five.
    EXPECT_FLOAT_EQ(Height(COLLECTIBLES + "/Trophies/Grid"), 440.0f);
    ASSERT_TRUE(UI::Click(COLLECTIBLES + "/Trophies/Grid/TrophyTile"));
    EXPECT_TRUE(UI::TryFindObject("Canvas/TrophyDetailPopup")) << UI::Dump();
}

TEST_F(ProfileTest, EmoteTilesAndTheGridHeightFollowTheRecords) {
    std::string emotes;
    // Builds seven records covering three states: emote_0 is unlocked and selected with user_order
    // 2, emote_1 is unlocked but not selected, and emote_2 to emote_6 are locked.
    for (int i = 0; i < 7; ++i) {
        emotes += (i ? "," : "") + std::string(R"({"key":"emote_)") + std::to_string(i) + R"(","unlocked":)" +
                  (i < 2 ? "true" : "false") + R"(,"selected":)" + (i == 0 ? "true" : "false") +
                  R"(,"user_order":)" + (i == 0 ? "2" : "null") + "}";
    }
    SetProfile(R"({"emotes":[)" + emotes + "]}");
    Open();
    ASSERT_TRUE(UI::Click(COLLECTIBLES + "/SubTabs/EmotesTab"));
    engine().RunFrames(2);
    EXPECT_FALSE(Shown(COLLECTIBLES + "/Trophies"));
    const std::string grid = COLLECTIBLES + "/Emotes/Grid";
    ASSERT_EQ(UI::FindObject(grid).childCount(), 7);
    // Seven tiles fill three rows as 3, 3 and 1, so the height is 3 * 100 + 2 * 10 = 330.
    EXPECT_FLOAT_EQ(Height(grid), 330.0f) << "three rows of 100 with 10 between";
    EXPECT_TRUE(Shown(grid + "/EmoteTile/FrameIndex"));
    // The stored order counts from zero and the tile shows it from one, so user_order 2 reads as
    // 3.
    EXPECT_EQ(UI::ReadText(grid + "/EmoteTile/Index"), "3");
    EXPECT_FALSE(Shown(grid + "/EmoteTile/Lock"));
    EXPECT_FALSE(Shown(grid + "/EmoteTile[1]/FrameIndex"));
    EXPECT_TRUE(Shown(grid + "/EmoteTile[2]/Lock"));
    // Leaving the tab destroys its tiles; coming back builds them again at the same height.
    UI::Click(COLLECTIBLES + "/SubTabs/TrophiesTab");
    engine().RunFrames(2);
    UI::Click(COLLECTIBLES + "/SubTabs/EmotesTab");
    engine().RunFrames(2);
    // A count of 14 here would mean that the earlier tiles were kept when the tab was built again.
    EXPECT_EQ(UI::FindObject(grid).childCount(), 7);
    EXPECT_FLOAT_EQ(Height(grid), 330.0f);
}

TEST_F(ProfileTest, FullScreenTogglesBackAndTabsShareTheState) {
    Open();
    // Measured before the first click, because the last checks compare the restored layout with
    // these two values.
    const float top = Top(COLLECTIBLES);
    const float height = Height(COLLECTIBLES);
    ASSERT_TRUE(UI::Click(COLLECTIBLES + "/FullScreenButton"));
    EXPECT_FALSE(Shown(PROFILE + "/Upper"));
    EXPECT_NE(Top(COLLECTIBLES), top);
    EXPECT_GT(Height(COLLECTIBLES), height);
    EXPECT_TRUE(Shown(COLLECTIBLES + "/FullScreenButton/Selected"));

    // Another tab keeps the full-screen state.
    ASSERT_TRUE(UI::Click(PROFILE + "/Tabs/MatchHistoryTab"));
    EXPECT_FALSE(Shown(COLLECTIBLES));
    // The flag is read from a panel that was not the open one when the button was pressed, which
    // shows that the state passes between panels instead of staying with the one clicked.
    EXPECT_TRUE(UI::Find<ProfilePanel>(PROFILE + "/Panels/MatchHistory").FullScreen);
    ASSERT_TRUE(UI::Click(PROFILE + "/Tabs/CollectiblesTab"));
    ASSERT_TRUE(UI::Click(COLLECTIBLES + "/FullScreenButton"));
    EXPECT_TRUE(Shown(PROFILE + "/Upper"));
    EXPECT_FLOAT_EQ(Top(COLLECTIBLES), top);
    EXPECT_FLOAT_EQ(Height(COLLECTIBLES), height);
}

}  // namespace
}  // namespace vxc::testing
