/*
 * Plays the match screens from the mode choice to the combat scene against a scripted HTTP server
 * and a match document that the tests write themselves. A test scripts its replies, opens a
 * screen, clicks, and then writes the next state; the screens follow the document, and the test
 * checks texts, visibility and sent requests. Replies have to be scripted before the click or
 * screen that asks for them. Replies and document changes arrive over later frames, so a wait with
 * Until comes before the plain expectations on a new screen. Screens are held as path strings and
 * looked up again at each use, which also lets a test check that one is gone.
 */
#include <gtest/gtest.h>

#include <string>

#include "menu/AcceptGameScreen.h"
#include "menu/EquippingScreen.h"
#include "menu/WaitingForOpponentScreen.h"
#include "tests/menu/MatchFlowFixture.h"

namespace vxc::testing {
namespace {

using T = GameScreenType;
using engine::UI;
using platform::json::Json;

// Holds the replies that the match m1 needs in the tests below. A test that wants another answer
// scripts the same route again, as the slow-reply test does.
class MatchFlowTest : public MatchFlowFixture {
protected:
    MatchFlowTest() {
        // The two counts differ in size on purpose of the checks: 7 is shown unchanged, while
        // 1234567 has to appear grouped as 1.234.567.
        _server.Script("GET", "/matches/status/",
                       Reply(200, R"({"players_battle_arenas":7,"players_open_universe":1234567})"));
        _server.Script("POST", "/matches/m1/accept/", Reply(200, "{}"));
        _server.Script("POST", "/matches/m1/alien/", Reply(200, R"({"detail":"ok"})"));
    }
    // Returns the text together with its markup, for the check where the colour tag itself is part
    // of the expected value.
    static std::string Raw(const std::string& path) { return UI::Find<engine::Text>(path).text(); }
};

TEST_F(MatchFlowTest, TheOpenUniverseFromTheModeChoiceToTheCombatScene) {
    // The first search request already names m1, so the matchmaking step is over after one reply.
    _server.Script("POST", "/matches/", Reply(200, R"({"match":"m1"})"));
    // The document is in place before the search names m1, so the acceptance screen has a state to
    // show as soon as the match is known.
    WriteDoc({{"state", "Waiting_Accept"}});
    Open(T::ChooseMode);
    const std::string mode = Path(T::ChooseMode);
    // Visibility alone is not enough here: the player count comes with the status reply, which can
    // land after the screen is up.
    ASSERT_TRUE(Until([&] {
        return Visible(mode) && Read(mode + "/OpenUniverse/ActivePlayers") == "1.234.567";
    })) << UI::Dump();
    EXPECT_FALSE(Visible(mode + "/BattleArena")) << "no arena season";
    ASSERT_TRUE(UI::Click(mode + "/OpenUniverse/PlayButton"));

    // Matchmaking finds m1, waiting for the acceptance.
    const std::string accept = Path(T::AcceptGame);
    ASSERT_TRUE(Until([&] { return Visible(accept) && Read(accept + "/TimerText") == "(10s)"; }))
        << UI::Dump();
    EXPECT_FALSE(UI::TryFindObject(mode)) << "the card's screen stays alone";
    // The extra hundredth carries the run clearly past the one-second step, so the countdown has
    // gone from 10 to 9 and no further.
    RunSeconds(1.01);
    EXPECT_EQ(Read(accept + "/TimerText"), "(9s)");
    ASSERT_TRUE(UI::Click(accept + "/AcceptButton"));
    ASSERT_TRUE(Until([&] { return Read(accept + "/AcceptButton/Label") == "ACCEPTED"; }));
    EXPECT_EQ(Sent("POST", "/matches/m1/accept/").size(), 1u);

    // Both accepted: the challenger picks.
    WriteDoc({{"state", "Challenger_Choose"}});
    // The local player Ann is the challenger in this test, so Challenger_Choose opens
    // EquippingOne. The arena test takes the opponent's way through EquippingTwo.
    const std::string pick = Path(T::EquippingOne);
    ASSERT_TRUE(Until([&] { return Visible(pick); })) << UI::Dump();
    EXPECT_FALSE(UI::TryFindObject(accept));
    EXPECT_EQ(Raw(pick + "/TimeToSelect"), "<color=purple>30s</color>");
    // Choosing Slot1 is what makes the posted alien a2. The arena test picks without touching a
    // slot and sends a1, so the body checked below shows that the choice was taken over.
    ASSERT_TRUE(UI::Click(pick + "/Slots/Content/Grid/Slot1"));
    ASSERT_TRUE(UI::Click(pick + "/PickAlienButton"));
    ASSERT_TRUE(Until([&] { return Sent("POST", "/matches/m1/alien/").size() == 1; }));
    EXPECT_EQ(Json::parse(Sent("POST", "/matches/m1/alien/")[0].body), Json({{"alien", "a2"}}));
    // The successful POST must not change the screen by itself. The half second gives a switch
    // that came too early time to show up.
    RunSeconds(0.5);
    EXPECT_TRUE(Visible(pick)) << "the pick shows in the document first";

    // The document names zorg with a1 although the click sent a2. The ZORG expected below
    // therefore comes from the document and not from what was clicked.
    WriteDoc({{"state", "Opponent_Choose"}, {"alient_challenger", "zorg"}, {"alien_challenger_uid", "a1"}});
    const std::string waiting = Path(T::WaitingForOpponent);
    ASSERT_TRUE(Until([&] { return Visible(waiting); })) << UI::Dump();
    EXPECT_FALSE(UI::TryFindObject(pick));
    EXPECT_EQ(Read(waiting + "/PlayerOneName"), "Ann");
    EXPECT_EQ(Read(waiting + "/PlayerTwoName"), "Bob");
    ASSERT_TRUE(Until([&] { return Read(waiting + "/PlayerOneState") == "READY"; }));
    EXPECT_EQ(Read(waiting + "/PlayerOneSlot/SlotText"), "ZORG");
    EXPECT_EQ(Read(waiting + "/PlayerTwoState"), "CHOOSING");

    // The betting panel's texts are read below without another wait, and they need both the bet
    // and the 300 coins. Both have to be loaded before Ready is written. The test on user comes
    // before Coins is read, because the details can still be null.
    ASSERT_TRUE(Until([] {
        const auto& user = LocalDataStorage::Instance()->PlayerData->GetUserDetails();
        return LocalDataStorage::Instance()->GameData->GetBetDetails() && user && user->Coins == 300;
    })) << "the bet details load in the background";

    // The opponent picked: the match-start countdown with the betting panel.
    WriteDoc({{"state", "Ready"},
              {"alient_challenger", "zorg"},
              {"alien_challenger_uid", "a1"},
              {"alien_opponent", "grum"},
              {"alien_opponent_uid", "b1"}});
    ASSERT_TRUE(Until([&] { return Visible(waiting + "/MatchStartingText"); }));
    EXPECT_EQ(Read(waiting + "/MatchStartingText"), "MATCH STARTING IN: 10s");
    EXPECT_TRUE(Visible(waiting + "/Betting"));
    EXPECT_FALSE(Visible(waiting + "/VsText"));
    EXPECT_EQ(Read(waiting + "/Betting/WannaBetText"), "Do you wanna bet 25 coins on your victory");
    EXPECT_EQ(Read(waiting + "/Betting/CoinsText"), "COINS: 300");
    ASSERT_TRUE(Until([&] { return Read(waiting + "/PlayerTwoState") == "READY"; }));
    // Nine of the ten seconds pass, so the text must stand at 1s and the combat scene must not be
    // loaded yet.
    RunSeconds(9.0);
    EXPECT_EQ(Read(waiting + "/MatchStartingText"), "MATCH STARTING IN: 1s");
    EXPECT_FALSE(CombatLoaded());
    ASSERT_TRUE(Until([] { return CombatLoaded(); }, 200)) << "the countdown's end loads the combat scene";
    // Neither betting button was clicked, so the end of the countdown itself has to send the one
    // decline.
    EXPECT_EQ(Sent("POST", "/matches/m1/bet/decline/").size(), 1u) << "the undecided bet is declined";
    EXPECT_TRUE(Sent("POST", "/matches/m1/bet/accept/").empty());
}

TEST_F(MatchFlowTest, ABattleArenaFromItsEntryToTheCombatSceneAsTheOpponent) {
    // A running season that admits Zorg (a1) only.
    SetArenas(R"([{"uid":"arena-7","start_at":"2024-12-01T00:00:00","end_at":"2025-02-01T00:00:00",)"
              R"("rarity_rare":true,"available_aliens":[{"name":"Zorg","alien_uid":"a1","is_healthy":"true",)"
              R"("in_match":"false"}]}])");
    // Rank and score are joined into one text on the entry screen: 7 and 120 become "#7 - 120BAP".
    _server.Script("GET", "/matches/battle-arenas/leaderboard/",
                   Reply(200, R"({"rank":7,"score":120,"items":[]})"));
    // The arena's uid is the last part of the search path, so a request here shows that the search
    // went to the arena and not to the open universe.
    _server.Script("POST", "/matches/arena-7", Reply(200, R"({"match":"m1"})"));
    // The names put Bob in the challenger's place and Ann, the local player, in the opponent's.
    // The later writes in this test repeat them, so the roles stay the same from state to state.
    WriteDoc({{"state", "Waiting_Accept"}}, "Bob", "Ann");

    Open(T::ChooseMode);
    const std::string mode = Path(T::ChooseMode);
    ASSERT_TRUE(Until([&] { return Visible(mode) && Read(mode + "/BattleArena/ActivePlayers") == "7"; }));
    EXPECT_EQ(Read(mode + "/BattleArena/ArenaConditions"), "ONLY RARE ALIENS");
    EXPECT_TRUE(Visible(mode + "/BattleArena/PlayButton"));
    ASSERT_TRUE(UI::Click(mode + "/BattleArena/CheckAliensButton"));

    const std::string entry = Path(T::AvailableAliens);
    ASSERT_TRUE(Until([&] { return Visible(entry) && Read(entry + "/YourScore") == "#7 - 120BAP"; }))
        << UI::Dump();
    EXPECT_FALSE(UI::TryFindObject(mode));
    EXPECT_EQ(Read(entry + "/AllowedAliens"), "ALLOWED ALIENS: RARE ONLY");
    // A result of 0 from rfind with start 0 means that the text begins with the prefix. The
    // remaining time after it is left open.
    EXPECT_EQ(Read(entry + "/EndsIn").rfind("ENDS IN: ", 0), 0u) << Read(entry + "/EndsIn");
    EXPECT_EQ(Read(entry + "/Aliens/CountText"), "1/6") << "one eligible alien is admitted";
    EXPECT_FALSE(Visible(entry + "/Foreground"));
    ASSERT_TRUE(UI::Click(entry + "/PlayButton"));

    // The search goes to the arena; the local player is the opponent.
    const std::string accept = Path(T::AcceptGame);
    ASSERT_TRUE(Until([&] { return Visible(accept) && !Read(accept + "/TimerText").empty(); })) << UI::Dump();
    EXPECT_EQ(Sent("POST", "/matches/arena-7").size(), 1u);
    // The background tells the two modes apart, so the choice of the arena has to reach the
    // acceptance screen.
    EXPECT_EQ(UI::Find<engine::Image>(accept + "/Background").sprite(), "accept_battle_arena");
    ASSERT_TRUE(UI::Click(accept + "/AcceptButton"));
    WriteDoc({{"state", "Challenger_Choose"}}, "Bob", "Ann");
    // The opponent passes the waiting screen twice: here while the challenger picks, and again
    // after the own pick. In between it has to be gone, which is checked once EquippingTwo is up.
    const std::string waiting = Path(T::WaitingForOpponent);
    ASSERT_TRUE(Until([&] { return Visible(waiting); })) << UI::Dump();

    // The challenger picked: the opponent's turn to pick.
    WriteDoc({{"state", "Opponent_Choose"}, {"alient_challenger", "grum"}, {"alien_challenger_uid", "b1"}},
             "Bob", "Ann");
    const std::string pick = Path(T::EquippingTwo);
    ASSERT_TRUE(Until([&] { return Visible(pick); })) << UI::Dump();
    EXPECT_FALSE(UI::TryFindObject(waiting));
    ASSERT_TRUE(Until([&] { return Read(pick + "/EnemyAlienName") == "GRUM"; }));
    // Zorg is admitted, Blip is not.
    EXPECT_EQ(Read(pick + "/PickAlienButton/Label"), "SELECT");
    ASSERT_TRUE(UI::Click(pick + "/PickAlienButton"));
    ASSERT_TRUE(Until([&] { return Sent("POST", "/matches/m1/alien/").size() == 1; }));
    EXPECT_EQ(Json::parse(Sent("POST", "/matches/m1/alien/")[0].body), Json({{"alien", "a1"}}));

    WriteDoc({{"state", "Ready"},
              {"alient_challenger", "grum"},
              {"alien_challenger_uid", "b1"},
              {"alien_opponent", "zorg"},
              {"alien_opponent_uid", "a1"}},
             "Bob", "Ann");
    ASSERT_TRUE(Until([&] { return Visible(waiting) && Visible(waiting + "/MatchStartingText"); }))
        << UI::Dump();
    EXPECT_EQ(Read(waiting + "/PlayerOneName"), "Bob") << "player one is always the challenger";
    ASSERT_TRUE(Until([&] { return Read(waiting + "/PlayerOneState") == "READY"; }));
    // The player bets; the document has not shown it when the countdown ends.
    ASSERT_TRUE(UI::Click(waiting + "/Betting/Toggle/YesButton"));
    // The limit is higher than in the open-universe test, where nine seconds of the countdown had
    // already run before the wait. Here the whole countdown still lies ahead.
    ASSERT_TRUE(Until([] { return CombatLoaded(); }, 1000));
    EXPECT_EQ(Sent("POST", "/matches/m1/bet/accept/").size(), 1u);
    EXPECT_TRUE(Sent("POST", "/matches/m1/bet/decline/").empty()) << "a pending accept is never overruled";
}

// A client may see only the latest snapshot, so states can be missing between two of them. A
// screen that waited for exactly the next state would stay open for good; it has to accept later
// states too.
TEST_F(MatchFlowTest, ASnapshotThatSkipsTheAwaitedStateStillMovesTheScreenOn) {
    // The match is followed from the start, so the acceptance screen can be opened directly,
    // without a search before it.
    Follow({{"state", "Waiting_Accept"}});
    Open(T::AcceptGame);
    ASSERT_TRUE(Until([&] { return Visible(Path(T::AcceptGame)); }));
    // Both accepted and the challenger picked, in one snapshot.
    WriteDoc({{"state", "Opponent_Choose"}, {"alient_challenger", "zorg"}, {"alien_challenger_uid", "a1"}});
    ASSERT_TRUE(Until([&] { return Visible(Path(T::WaitingForOpponent)); })) << UI::Dump();
    EXPECT_FALSE(UI::TryFindObject(Path(T::AcceptGame)));
    // The picks and the countdown passed unseen: the match runs.
    WriteDoc({{"state", "Challenger_Choose_Attack"},
              {"alient_challenger", "zorg"},
              {"alien_challenger_uid", "a1"},
              {"alien_opponent", "grum"},
              {"alien_opponent_uid", "b1"}});
    ASSERT_TRUE(Until([] { return CombatLoaded(); }, 500));
}

// No document change follows the opening here, unlike in the test before. The screen has to act on
// the state it finds, or it would wait for a change that does not come.
TEST_F(MatchFlowTest, AScreenOpenedAfterTheMatchMovedOnRoutesAtOnce) {
    // Both accepted before the acceptance screen opened: the challenger goes on to the pick.
    Follow({{"state", "Challenger_Choose"}});
    Open(T::AcceptGame);
    ASSERT_TRUE(Until([&] { return Visible(Path(T::EquippingOne)); })) << UI::Dump();
    EXPECT_FALSE(UI::TryFindObject(Path(T::AcceptGame)));
}

TEST_F(MatchFlowTest, RepliesThatComeAfterTheScreenWentTouchNothing) {
    ScriptedReply slow = Reply(500, "{}");
    // The delay keeps each request open long enough for its screen to be destroyed first. Status
    // 500 makes a reply that still reached a screen visible as an error popup.
    slow.delay = std::chrono::milliseconds(200);
    _server.Script("GET", "/matches/status/", slow);
    _server.Script("POST", "/matches/m1/accept/", slow);
    _server.Script("POST", "/matches/m1/alien/", slow);
    Follow({{"state", "Waiting_Accept"}});

    Open(T::ChooseMode);
    // The request has to be on its way before the screen is destroyed; otherwise there would be no
    // late reply to test.
    ASSERT_TRUE(Until([&] { return Sent("GET", "/matches/status/").size() == 1; }));
    UI::Find<BaseScreen>(Path(T::ChooseMode)).DestroyScreen();
    Open(T::AcceptGame);
    ASSERT_TRUE(Until(
        [&] { return Visible(Path(T::AcceptGame)) && !Read(Path(T::AcceptGame) + "/TimerText").empty(); }));
    ASSERT_TRUE(UI::Click(Path(T::AcceptGame) + "/AcceptButton"));
    WriteDoc({{"state", "Challenger_Choose"}});
    ASSERT_TRUE(Until([&] { return Visible(Path(T::EquippingOne)); })) << UI::Dump();
    ASSERT_TRUE(UI::Click(Path(T::EquippingOne) + "/PickAlienButton"));
    UI::Find<BaseScreen>(Path(T::EquippingOne)).DestroyScreen();
    engine().RunFrames(2);
    // The three replies, all errors, land after their screens went: nothing shows them.
    engine().RunUntil([] { return false; }, 400);
    // Shows that the pick was really sent although its screen was destroyed right after the click.
    // Without that the missing popup would prove nothing.
    EXPECT_EQ(Sent("POST", "/matches/m1/alien/").size(), 1u);
    EXPECT_TRUE(Popups().empty()) << ::testing::PrintToString(Popups());
    EXPECT_FALSE(UI::TryFindObject(Path(T::ChooseMode)));
    EXPECT_FALSE(UI::TryFindObject(Path(T::EquippingOne)));
}

}  // namespace
}  // namespace vxc::testing
