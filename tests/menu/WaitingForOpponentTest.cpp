/*
 * Tests the screen between the picks and the combat: the names and states of both players, the
 * surrender, the list of daily tasks, the nudge after a pick time-out, and the bet. The test plays
 * the server on two channels. It writes the match document, which the screen follows, and it
 * scripts the replies to the screen's requests and counts what was sent. A request does not change
 * the document by itself, so a test that wants its outcome seen writes the document afterwards.
 * The local player is the challenger, Ann, unless a test says otherwise.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/gamedata/DailyTaskData.h"
#include "menu/BettingController.h"
#include "menu/WaitingForOpponentScreen.h"
#include "tests/menu/MatchFlowFixture.h"

namespace vxc::testing {
namespace {

using T = GameScreenType;
using engine::UI;
using platform::json::Json;

// The challenger picked; the opponent's turn.
Json ChallengerPicked() {
    return {{"state", "Opponent_Choose"}, {"alient_challenger", "zorg"}, {"alien_challenger_uid", "a1"}};
}

// The document with both aliens known. The extra fields are laid over the basic ones: with a state
// of Challenger_Surrender the result keeps both aliens but no longer says Ready, and with
// has_opponent_bet a field is added. By default nothing is added.
Json BothPicked(Json extra = Json::object()) {
    Json fields{{"state", "Ready"},
                {"alient_challenger", "zorg"},
                {"alien_challenger_uid", "a1"},
                {"alien_opponent", "grum"},
                {"alien_opponent_uid", "b1"}};
    fields.update(extra);
    return fields;
}

// Brings the screen to one of two starting points: OpenWaiting to whatever document a test gives
// it, OpenCountdown to the moment when both have picked and the time to bet is running.
class WaitingForOpponentTest : public MatchFlowFixture {
protected:
    const std::string screen = Path(T::WaitingForOpponent);
    const std::string toggle = screen + "/Betting/Toggle";

    void OpenWaiting(Json fields, const std::string& challenger = "Ann",
                     const std::string& opponent = "Bob") {
        // The match is followed before the screen opens, so the screen finds a document at once.
        // The wait below ends only when the first player's name is filled in, not as soon as the
        // screen is visible.
        Follow(std::move(fields), challenger, opponent);
        Open(T::WaitingForOpponent);
        ASSERT_TRUE(Until([&] { return Visible(screen) && !Read(screen + "/PlayerOneName").empty(); }))
            << UI::Dump();
    }
    // The challenger picked; once the bet and user details are in, the opponent too: the
    // countdown starts with them.
    void OpenCountdown() {
        // Both are cleared so that the wait below can be met only by details fetched for this
        // opening. A test that calls this twice with different bet details would otherwise go on
        // with those of the first pass.
        LocalDataStorage::Instance()->GameData->SetBetDetails(nullptr);
        LocalDataStorage::Instance()->PlayerData->SetUserDetails(nullptr);
        OpenWaiting(ChallengerPicked());
        ASSERT_TRUE(Until([] {
            return LocalDataStorage::Instance()->GameData->GetBetDetails() &&
                   LocalDataStorage::Instance()->PlayerData->GetUserDetails();
        }));
        WriteDoc(BothPicked());
        ASSERT_TRUE(Until([&] { return Visible(screen + "/MatchStartingText"); })) << UI::Dump();
    }
    static engine::Color ColorOf(const std::string& path) { return UI::Find<engine::Image>(path).color(); }
};

TEST_F(WaitingForOpponentTest, TheSurrenderEndsTheWaitWithTheResultPopupAndNoCombat) {
    _server.Script("GET", "/matches/m1/result/", Reply(200, R"({"surrender":true})"));
    OpenCountdown();
    ASSERT_TRUE(UI::Click(screen + "/SurrenderButton"));
    // Checked right after the click, before any reply is awaited: the button locks itself, so a
    // second click cannot send another surrender.
    EXPECT_FALSE(UI::Find<engine::Button>(screen + "/SurrenderButton").interactable());
    ASSERT_TRUE(Until([&] { return Sent("POST", "/matches/m1/surrender/").size() == 1; }));
    // The request alone ends nothing here. The screen learns of the surrender from the document,
    // as it would from the server.
    WriteDoc(BothPicked({{"state", "Challenger_Surrender"}}));

    const std::string popup = "Canvas/Spawn/SurrenderPopup";
    ASSERT_TRUE(Until([&] { return Visible(popup); })) << UI::Dump();
    EXPECT_EQ(Read(popup + "/HeadingText"), "SURRENDER RESULT");
    EXPECT_TRUE(Until([&] { return !UI::TryFindObject(screen); })) << "the screen closed itself";
    EXPECT_TRUE(Shown(T::MainMenu));
    // Time has to pass for the two checks that follow. Directly after the popup they would hold
    // even if the countdown were still running.
    RunSeconds(11.0);
    EXPECT_FALSE(CombatLoaded()) << "the countdown does not switch after a surrender";
    // An undecided bet is declined when the countdown runs out, so the absence of this request
    // also shows that the countdown did not reach its end.
    EXPECT_TRUE(Sent("POST", "/matches/m1/bet/decline/").empty());
    ASSERT_TRUE(UI::Click(popup + "/CloseButton"));
    engine().RunFrames(2);
    EXPECT_FALSE(UI::TryFindObject(popup));
}

// The counterpart of the surrender that succeeds: no document follows, the error opens a popup,
// the waiting screen stays, and the lock set by the click is taken back.
TEST_F(WaitingForOpponentTest, AFailedSurrenderMakesItsButtonUsableAgain) {
    _server.Script("POST", "/matches/m1/surrender/", Reply(500, "{}"));
    OpenWaiting(ChallengerPicked());
    ASSERT_TRUE(UI::Click(screen + "/SurrenderButton"));
    ASSERT_TRUE(Until([] { return !Popups().empty(); }));
    EXPECT_TRUE(UI::Find<engine::Button>(screen + "/SurrenderButton").interactable());
    EXPECT_TRUE(Visible(screen));
}

TEST_F(WaitingForOpponentTest, TheDailyTasksButTheLastOneAreListed) {
    // Three tasks give two rows, a single task gives none, and no task must not be taken as minus
    // one row.
    for (const int count : {3, 1, 0}) {
        SCOPED_TRACE(count);
        auto tasks = std::make_shared<DailyTaskData>();
        for (int i = 0; i < count; ++i) {
            TaskData task;
            task.Title = "Task " + std::to_string(i);
            tasks->Tasks.push_back(task);
        }
        // Stored before the screen opens, as the rows are counted without a further wait.
        LocalDataStorage::Instance()->GameData->SetDailyTaskData(tasks);
        OpenWaiting(ChallengerPicked());
        engine::GameObject& rows = UI::FindObject(screen + "/Tasks");
        EXPECT_EQ(rows.childCount(), count > 0 ? count - 1 : 0);
        if (count == 3) {
            // The row named Task1 carries the title made with index 1, in capitals, so rows are
            // numbered from zero like the tasks.
            EXPECT_EQ(Read(screen + "/Tasks/Task1/TaskName"), "TASK 1");
        }
        // The next pass opens the same screen under the same path, so this one has to be gone
        // first.
        UI::Find<BaseScreen>(screen).DestroyScreen();
        engine().RunFrames(2);
    }
}

TEST_F(WaitingForOpponentTest, TheOtherSidesPickTimeOutNudgesTheServerWithTheStateThen) {
    SetTimes(10, 3);
    OpenWaiting(ChallengerPicked());
    // Still short of the 3 s set above, so a nudge that went out at once or too early would be
    // seen here.
    RunSeconds(2.5);
    EXPECT_TRUE(Sent("POST", "/matches/m1/fwd/").empty());
    ASSERT_TRUE(Until([&] { return Sent("POST", "/matches/m1/fwd/").size() == 1; }, 100));
    // The document spells the state Opponent_Choose, the request sends it in lower case.
    EXPECT_EQ(Json::parse(Sent("POST", "/matches/m1/fwd/")[0].body), Json({{"state", "opponent_choose"}}));
    ASSERT_TRUE(Until([&] { return Read(screen + "/PlayerOneState") == "READY"; }));
    EXPECT_EQ(Read(screen + "/PlayerTwoState"), "CHOOSING");
    // The known alien's picture stands still; the other side's wheel turns clockwise.
    engine::GameObject& known = UI::FindObject(screen + "/PlayerOneSlot/Picture");
    engine::GameObject& waiting = UI::FindObject(screen + "/PlayerTwoSlot/Picture");
    // The wheel is switched off and the angle is back at zero, so a picture that stopped somewhere
    // in mid-turn would fail.
    EXPECT_FALSE(known.GetComponent<LoadingWheel>()->enabled());
    EXPECT_FLOAT_EQ(known.transform().localEulerAngles().z, 0.0f);
    const float before = waiting.transform().localEulerAngles().z;
    engine().RunFrames(5);
    EXPECT_NE(waiting.transform().localEulerAngles().z, before);
    // The document still waits for the opponent and more than another pick time goes by, yet the
    // count stays at one: the nudge is not repeated for the same state.
    RunSeconds(5.0);
    EXPECT_EQ(Sent("POST", "/matches/m1/fwd/").size(), 1u);
}

// The upper border belongs to the other player and the lower one to the local player. The document
// decides their texts: a missing field reads THINKING, true reads BET and false reads NO BET.
TEST_F(WaitingForOpponentTest, TheBetIsOfferedAndBothDecisionsShowOnTheBorders) {
    OpenCountdown();
    EXPECT_EQ(Read(screen + "/Betting/WannaBetText"), "Do you wanna bet 25 coins on your victory");
    EXPECT_TRUE(Visible(toggle + "/YesButton"));
    EXPECT_FALSE(Visible(toggle + "/DisabledText"));

    // The other player bets; the local player declines.
    WriteDoc(BothPicked({{"has_opponent_bet", true}}));
    ASSERT_TRUE(Until([&] { return Read(toggle + "/TopBorderText") == "BET"; }));
    EXPECT_EQ(Read(toggle + "/BottomBorderText"), "THINKING");
    ASSERT_TRUE(UI::Click(toggle + "/NoButton"));
    // The toggle moves with the click itself, before the request has been seen by the server.
    EXPECT_EQ(UI::Find<engine::Image>(toggle + "/ToggleImage").sprite(), "bet_no");
    EXPECT_FALSE(UI::Find<engine::Button>(toggle + "/NoButton").interactable());
    ASSERT_TRUE(Until([&] { return Sent("POST", "/matches/m1/bet/decline/").size() == 1; }));
    // Only now does the document hold the local answer. The other player's bet is repeated because
    // the fields are built anew on each call.
    WriteDoc(BothPicked({{"has_opponent_bet", true}, {"has_challenger_bet", false}}));
    ASSERT_TRUE(Until([&] { return Read(toggle + "/BottomBorderText") == "NO BET"; }));
    // Green tells the two decisions apart: none for a declined bet, full for an accepted one.
    EXPECT_EQ(ColorOf(toggle + "/BottomBorder").g, 0.0f);
    EXPECT_EQ(ColorOf(toggle + "/TopBorder").g, 1.0f);

    // The server holds the answer and takes no second one: both buttons stay off.
    EXPECT_FALSE(UI::Find<engine::Button>(toggle + "/YesButton").interactable());
    // The result is left unchecked on purpose, since the button is off; what counts is that no
    // accept request is found after the combat has loaded.
    UI::Click(toggle + "/YesButton");
    ASSERT_TRUE(Until([] { return CombatLoaded(); }, 1000));
    EXPECT_TRUE(Sent("POST", "/matches/m1/bet/accept/").empty()) << "no second answer goes out";
    EXPECT_EQ(Sent("POST", "/matches/m1/bet/decline/").size(), 1u) << "a decided bet is not declined again";
}

TEST_F(WaitingForOpponentTest, WhoMayNotBetDisablesTheToggleAndItIgnoresDecisions) {
    struct Row {
        bool userCanBet, opponentCanBet;
        std::string text;
    };
    // In the first row neither may bet, and the text about the local player wins over the one
    // about the opponent.
    const std::vector<Row> rows = {
        {false, false, "You cannot bet on this match."},
        {true, false, "Your opponent cannot bet on this match."},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        // Scripted anew for each row and before OpenCountdown, which fetches the details again.
        _server.Script("GET", "/matches/m1/bet/detail/",
                       Reply(200, Json({{"bet_amount", 25},
                                        {"user_can_bet", row.userCanBet},
                                        {"opponent_can_bet", row.opponentCanBet}})
                                      .dump()));
        OpenCountdown();
        EXPECT_EQ(Read(toggle + "/DisabledText"), row.text);
        EXPECT_FALSE(Visible(toggle + "/YesButton"));
        EXPECT_EQ(Read(toggle + "/TopBorderText"), "DISABLED");
        // A bet that would turn the border to BET on an active toggle. The short run gives the
        // screen time to take in the document before the text is read again.
        WriteDoc(BothPicked({{"has_opponent_bet", true}}));
        RunSeconds(0.2);
        EXPECT_EQ(Read(toggle + "/TopBorderText"), "DISABLED");
        UI::Find<BaseScreen>(screen).DestroyScreen();
        engine().RunFrames(2);
    }
}

// The click shows on the toggle, but the request fails and the document never gets a
// has_challenger_bet. For the time-out the bet therefore counts as undecided, and one decline is
// sent before the combat, unlike in the test where the player's own answer had arrived.
TEST_F(WaitingForOpponentTest, AFailedBetRequestShowsTheErrorAndTheTimeOutThenDeclines) {
    _server.Script("POST", "/matches/m1/bet/accept/", Reply(500, "{}"));
    OpenCountdown();
    ASSERT_TRUE(UI::Click(toggle + "/YesButton"));
    ASSERT_TRUE(Until([] { return !Popups().empty(); }));
    EXPECT_EQ(UI::Find<engine::Image>(toggle + "/ToggleImage").sprite(), "bet_yes")
        << "the toggle keeps its side";
    EXPECT_TRUE(UI::Find<engine::Button>(toggle + "/NoButton").interactable())
        << "the player may answer again";
    ASSERT_TRUE(Until([] { return CombatLoaded(); }, 1000));
    EXPECT_EQ(Sent("POST", "/matches/m1/bet/decline/").size(), 1u) << "the server holds no choice";
}

}  // namespace
}  // namespace vxc::testing
