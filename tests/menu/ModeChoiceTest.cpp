/*
 * Tests how the player gets into a fight: the mode screen with its open universe and battle arena
 * cards, the arena's entry screen, the tiles that show an alien, and the grouping of player
 * counts. A test scripts the server's replies and puts arenas and aliens into the client state,
 * opens a screen, lets frames or seconds pass, and then reads the texts and visibility of objects
 * by path and the requests the loopback server received. The replies have to be scripted before
 * the screen or timer that asks for them runs. Season dates are fixed texts, so the countdowns
 * depend on the clock the fixture starts with.
 */
#include <gtest/gtest.h>

#include <locale>
#include <string>

#include "menu/AvailableAliensScreen.h"
#include "menu/BattleArenaAlienSlot.h"
#include "menu/ChooseModeScreen.h"
#include "menu/MatchFlow.h"
#include "menu/MatchmakingScreen.h"
#include "tests/menu/MatchFlowFixture.h"

namespace vxc::testing {
namespace {

using T = GameScreenType;
using engine::UI;

// Zorg (a1) is admitted; the season starts 5 s after the test's start and ends in a month.
constexpr char ARENAS_SOON[] =
    R"([{"uid":"arena-7","start_at":"2025-01-01T00:00:05","end_at":"2025-02-01T00:00:00","rarity_rare":true,)"
    R"("available_aliens":[{"name":"Zorg","alien_uid":"a1","is_healthy":"true","in_match":"false"}]}])";
// The same arena a month into its season. Served as the answer to a refetch it plays the server's
// side of the season start, since uid and aliens match ARENAS_SOON and only the start differs.
constexpr char ARENAS_RUNNING[] =
    R"([{"uid":"arena-7","start_at":"2024-12-01T00:00:00","end_at":"2025-02-01T00:00:00","rarity_rare":true,)"
    R"("available_aliens":[{"name":"Zorg","alien_uid":"a1","is_healthy":"true","in_match":"false"}]}])";

// Adds the player counts and the two screen paths to the match flow fixture. The count of 12345 is
// long enough to need a group separator, so the card's text also shows that the grouping is
// applied.
class ModeChoiceTest : public MatchFlowFixture {
protected:
    const std::string mode = Path(T::ChooseMode);
    const std::string entry = Path(T::AvailableAliens);

    // Scripted before any test body runs, because OpenMode does not return successfully until this
    // count is on the open universe card.
    ModeChoiceTest() {
        _server.Script("GET", "/matches/status/",
                       Reply(200, R"({"players_battle_arenas":3,"players_open_universe":12345})"));
    }
    // Opens the mode screen and waits for the first player count as well as for the screen itself,
    // so a caller starts with one status request already answered. A failed ASSERT leaves only
    // this helper; the calling test goes on and fails at its own checks.
    void OpenMode() {
        Open(T::ChooseMode);
        ASSERT_TRUE(Until([&] {
            return Visible(mode) && Read(mode + "/OpenUniverse/ActivePlayers") == "12.345";
        })) << UI::Dump();
    }
    // Asks whether the button would take a click, which is a different question from whether it is
    // visible: a card without a fit alien still shows its button.
    bool Playable(const std::string& card) const {
        return UI::Find<engine::Button>(mode + "/" + card + "/PlayButton").CanOperate();
    }
};

// Groups with a comma, so a formatter that followed the process locale would show one.
struct CommaGroups : std::numpunct<char> {
    // Together with the grouping below this makes a stream in this locale print 1234567 as
    // 1,234,567.
    char do_thousands_sep() const override { return ','; }
    // One character of value 3, not the digit: groups of three, and the last size given repeats
    // for all further groups.
    std::string do_grouping() const override { return "\3"; }
};

// Runs without the fixture, as the grouping needs no client state. The values cover two
// separators, one, the smallest number that gets one (1000), the largest of three digits that gets
// none (999), and zero.
TEST(PlayerCount, GroupsOfThreeWithADotWhateverTheLocale) {
    // The locale owns the facet and deletes it with its last copy, so there is no delete here. The
    // call returns the locale that was in force, which is kept for the end of the test.
    const std::locale previous = std::locale::global(std::locale(std::locale::classic(), new CommaGroups));
    EXPECT_EQ(MatchFlow::GroupedCount(1234567), "1.234.567");
    EXPECT_EQ(MatchFlow::GroupedCount(12345), "12.345");
    EXPECT_EQ(MatchFlow::GroupedCount(1000), "1.000");
    EXPECT_EQ(MatchFlow::GroupedCount(999), "999");
    EXPECT_EQ(MatchFlow::GroupedCount(0), "0");
    // The global locale belongs to the whole process, so later tests would format with commas
    // without this. The checks above are EXPECT, not ASSERT, so that a failure still reaches this
    // line.
    std::locale::global(previous);
}

TEST_F(ModeChoiceTest, BeforeTheSeasonTheArenaCardCountsDownAndItsStartShowsThePlayButton) {
    SetArenas(ARENAS_SOON);
    // The client state holds the coming season while the server already answers with the running
    // one, so the card can change only through a refetch when the start timer ends.
    _server.Script("GET", "/matches/battle-arenas/", Reply(200, ARENAS_RUNNING));
    OpenMode();
    EXPECT_FALSE(Visible(mode + "/BattleArena/PlayButton"));
    EXPECT_TRUE(Visible(mode + "/BattleArena/StartsIn"));
    const std::string first = Read(mode + "/BattleArena/StartsIn");
    // The text ends with its seconds, the part that has to change in the next check.
    EXPECT_EQ(first.back(), 's') << first;
    // Any span longer than a second contains a change of the whole second, so the text must differ
    // wherever between two ticks the first reading fell.
    RunSeconds(1.01);
    EXPECT_NE(Read(mode + "/BattleArena/StartsIn"), first) << "it counts down every second";

    ASSERT_TRUE(Until([&] { return Visible(mode + "/BattleArena/PlayButton"); }, 1000)) << UI::Dump();
    EXPECT_FALSE(Visible(mode + "/BattleArena/StartsIn"));
    EXPECT_TRUE(Visible(mode + "/BattleArena")) << "the season's end timer keeps the card";

    // However many timer ends ran Init, one player-count poll runs: at 0, 5 and 10 s.
    RunSeconds(0.5);
    // Counted half a second after the card changed, so that no poll falls on an edge of the 10 s
    // window: only those at 5 and 10 s lie inside. A second poll running beside the first would
    // add four requests instead of two.
    const std::size_t polls = Sent("GET", "/matches/status/").size();
    RunSeconds(10.0);
    EXPECT_EQ(Sent("GET", "/matches/status/").size(), polls + 2);
}

TEST_F(ModeChoiceTest, PlayButtonsWorkOnlyWhileAnAlienCanFight) {
    // The arena lists its aliens with their health too.
    SetArenas(
        R"([{"uid":"arena-7","start_at":"2024-12-01T00:00:00","end_at":"2025-02-01T00:00:00",)"
        R"("available_aliens":[{"name":"Zorg","alien_uid":"a1","is_healthy":"false","in_match":"false"}]}])");
    // The owned alien is unfit as well, so neither the player's own list nor the arena's offers a
    // fighter. The flags are texts, "false" and "true", not JSON booleans.
    SetAliens(
        R"({"aliens_slots":6,"owned_aliens":[{"name":"Zorg","alien_uid":"a1","is_healthy":"false","in_match":"false"}]})");
    OpenMode();
    for (const char* card : {"OpenUniverse", "BattleArena"}) {
        SCOPED_TRACE(card);
        EXPECT_FALSE(Playable(card));
        EXPECT_TRUE(Visible(mode + "/" + card + "/PlayButton/AliensNotReadyText"));
        EXPECT_FALSE(Visible(mode + "/" + card + "/PlayButton/AliensReadyText"));
    }
    // Zorg healed: the arena lists it healthy too.
    SetArenas(
        R"([{"uid":"arena-7","start_at":"2024-12-01T00:00:00","end_at":"2025-02-01T00:00:00",)"
        R"("available_aliens":[{"name":"Zorg","alien_uid":"a1","is_healthy":"true","in_match":"false"}]}])");
    // The mode screen stays open, so it has to take over the new data itself; reopening it here
    // would hide a missing refresh.
    SetAliens(ALIENS_JSON);
    EXPECT_TRUE(Playable("OpenUniverse"));
    EXPECT_TRUE(Playable("BattleArena"));
    EXPECT_TRUE(Visible(mode + "/OpenUniverse/PlayButton/AliensReadyText"));
}

TEST_F(ModeChoiceTest, RandomPlayLeavesTheModeToMatchmakingAndACardSetsItsOwn) {
    _server.Script("DELETE", "/matches/", Reply(200, ""));
    _server.Script("POST", "/matches/", Reply(200, "{}"));
    // Starts from arena mode so that the false expected at the end of the test can only come from
    // a change.
    SetArenaMode(true);
    OpenMode();
    EXPECT_FALSE(Visible(mode + "/BattleArena")) << "no arena season";
    ASSERT_TRUE(UI::Click(mode + "/PlayRandomButton"));
    auto* matchmaking = UI::TryFind<MatchmakingScreen>(Path(T::Matchmaking));
    ASSERT_NE(matchmaking, nullptr);
    EXPECT_TRUE(matchmaking->SearchingRandomMode);
    // Gives the closed mode screen the frames it needs to disappear before its absence is checked.
    engine().RunFrames(2);
    EXPECT_FALSE(UI::TryFindObject(mode));
    // OpenMode already accounts for one status request. The mode screen and its poll are gone, so
    // the second one comes from matchmaking.
    ASSERT_TRUE(Until([&] { return Sent("GET", "/matches/status/").size() >= 2; }))
        << "matchmaking decides the mode";
    // The second half looks matchmaking up by the same path and must not find this one.
    engine::Object::Destroy(&matchmaking->gameObject());
    engine().RunFrames(2);

    // Set again because the random search may have changed the mode meanwhile.
    SetArenaMode(true);
    OpenMode();
    ASSERT_TRUE(UI::Click(mode + "/OpenUniverse/PlayButton"));
    matchmaking = UI::TryFind<MatchmakingScreen>(Path(T::Matchmaking));
    ASSERT_NE(matchmaking, nullptr);
    EXPECT_FALSE(matchmaking->SearchingRandomMode);
    EXPECT_FALSE(MatchFlow::BattleArenaMode()) << "the card's mode";
}

TEST_F(ModeChoiceTest, TheArenaEntryBeforeTheSeasonAndAtItsEnd) {
    SetArenas(ARENAS_SOON);
    // The failing leaderboard has two effects checked below: a score of UNRANKED and exactly one
    // error popup.
    _server.Script("GET", "/matches/battle-arenas/leaderboard/", Reply(500, "{}"));
    _server.Script("GET", "/matches/battle-arenas/", Reply(200, "[]"));  // the season is gone
    Open(T::AvailableAliens);
    ASSERT_TRUE(Until([&] { return Visible(entry) && !Read(entry + "/YourScore").empty(); })) << UI::Dump();
    EXPECT_EQ(Read(entry + "/YourScore"), "UNRANKED");
    EXPECT_EQ(Popups().size(), 1u) << "the leaderboard's error";
    // Searching backwards from position 0 can match only at the start, so this is a test for a
    // prefix; the time after it varies.
    EXPECT_EQ(Read(entry + "/EndsIn").rfind("STARTS IN: ", 0), 0u) << Read(entry + "/EndsIn");
    EXPECT_FALSE(Visible(entry + "/PlayButton"));
    EXPECT_FALSE(Visible(entry + "/Foreground"));
    EXPECT_EQ(UI::FindObject(entry + "/Aliens/Content/Grid").childCount(), 6)
        << "two eligible aliens, four places";

    // The start timer ends and the refetch finds no arena: no timer remains, the main menu opens.
    ASSERT_TRUE(Until([&] { return !UI::TryFindObject(entry); }, 1000)) << UI::Dump();
    EXPECT_TRUE(Shown(T::MainMenu));
}

// A year is beyond what a float counts in single seconds: both countdowns still move every second.
TEST_F(ModeChoiceTest, ArenaCountdownsAYearLongMoveEverySecond) {
    _server.Script("GET", "/matches/battle-arenas/leaderboard/", Reply(500, "{}"));
    // Reads the text once a second and compares neighbouring readings. A year is 31,536,000 s, and
    // above 16,777,216 a float can hold only even whole numbers, so a countdown kept in one would
    // show the same second twice. Four steps in a row are sure to meet such a pair.
    auto movesEverySecond = [&](const std::string& text) {
        std::string last = Read(text);
        for (int second = 0; second < 4; ++second) {
            RunSeconds(1.0);
            const std::string now = Read(text);
            EXPECT_NE(now, last) << "second " << second;
            last = now;
        }
        return last;
    };
    // The season starts in a year: the mode card counts down to it.
    SetArenas(
        R"([{"uid":"arena-7","start_at":"2026-01-01T00:00:00","end_at":"2027-01-01T00:00:00","rarity_rare":true,)"
        R"("available_aliens":[{"name":"Zorg","alien_uid":"a1","is_healthy":"true","in_match":"false"}]}])");
    OpenMode();
    ASSERT_TRUE(Visible(mode + "/BattleArena/StartsIn"));
    // The start is 365 days away, but as soon as some time has passed the text says 364 days and
    // some hours. The prefix 36 accepts both.
    EXPECT_EQ(Read(mode + "/BattleArena/StartsIn").rfind("36", 0), 0u)
        << Read(mode + "/BattleArena/StartsIn");
    movesEverySecond(mode + "/BattleArena/StartsIn");
    engine::Object::Destroy(&UI::FindObject(mode));
    engine().RunFrames(2);

    // The season runs for another year: the arena entry counts down to its end.
    SetArenas(
        R"([{"uid":"arena-7","start_at":"2024-12-01T00:00:00","end_at":"2026-01-01T00:00:00","rarity_rare":true,)"
        R"("available_aliens":[{"name":"Zorg","alien_uid":"a1","is_healthy":"true","in_match":"false"}]}])");
    Open(T::AvailableAliens);
    ASSERT_TRUE(Until([&] { return Visible(entry) && !Read(entry + "/EndsIn").empty(); })) << UI::Dump();
    EXPECT_EQ(Read(entry + "/EndsIn").rfind("ENDS IN: 36", 0), 0u) << Read(entry + "/EndsIn");
    movesEverySecond(entry + "/EndsIn");
}

// Outside arena mode the equipping flag alone decides for a2. In arena mode the arena's list
// decides: a2 is not on it and is dimmed with either flag, a1 is on it and stays bright, and so
// does an empty place.
TEST_F(ModeChoiceTest, ArenaTilesAreDimmedByModeAndEquippingFlag) {
    SetArenas(ARENAS_RUNNING);
    auto& holder = engine::GameObject::Create("Tiles");
    struct Row {
        bool arenaMode, equipping;
        std::string uid;
        bool dimmed;
    };
    const std::vector<Row> rows = {
        {false, true, "a2", false}, {false, false, "a2", true}, {true, true, "a2", true},
        {true, false, "a2", true},  {true, true, "a1", false},  {true, true, "", false},
    };
    for (const Row& row : rows) {
        // Names the failing row by its flags and uid: the third row reads 11a2.
        SCOPED_TRACE(std::to_string(row.arenaMode) + std::to_string(row.equipping) + row.uid);
        SetArenaMode(row.arenaMode);
        auto* tile = engine::Templates::Instantiate(BattleArenaAlienSlot::TEMPLATE_NAME, &holder)
                         ->GetComponent<BattleArenaAlienSlot>();
        tile->SetEquipping(row.equipping);
        std::optional<OwnedAlien> alien;
        if (!row.uid.empty()) {
            // The optional has to hold an alien before its fields can be written through the
            // arrow. Without a uid it stays empty and stands for a free place.
            alien = OwnedAlien{};
            alien->AlienUID = row.uid;
            alien->Name = "X";
        }
        tile->Init(Sprite{"occupied"}, alien);
        EXPECT_EQ(tile->Dimmed(), row.dimmed);
        // Ties the drawn picture to the flag: its red channel is full exactly when the tile is not
        // dimmed.
        EXPECT_EQ(UI::Find<engine::Image>(tile->gameObject(), "Picture").color().r == 1.0f, !row.dimmed);
    }
}

}  // namespace
}  // namespace vxc::testing
