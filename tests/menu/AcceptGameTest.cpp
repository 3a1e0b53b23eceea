/*
 * Plays through the wait in which a found match has to be accepted, against scripted server
 * replies and a clock the tests move themselves. OpenAccept sets the time limit, puts the match
 * document into the waiting state and opens the screen. A test then presses ACCEPT, lets the
 * countdown run out or changes the document, and looks at the requests sent, the popup and the
 * screen that follows. A reply has to be scripted before the step that sends its request.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/audio/AudioManager.h"
#include "menu/AcceptGameScreen.h"
#include "tests/menu/MatchFlowFixture.h"

namespace vxc::testing {
namespace {

using T = GameScreenType;
using engine::UI;
using platform::json::Json;

class AcceptGameTest : public MatchFlowFixture {
protected:
    const std::string screen = Path(T::AcceptGame);
    const std::string popup = "Canvas/Spawn/ExitCombatPopup";

    // Accepting succeeds by default. A test that wants a failure scripts the same route again, and
    // the later reply counts.
    AcceptGameTest() { _server.Script("POST", "/matches/m1/accept/", Reply(200, "{}")); }
    void OpenAccept(int timeout) {
        SetTimes(timeout, 30);
        // The document must already show the waiting state when the screen opens.
        Follow({{"state", "Waiting_Accept"}});
        Open(T::AcceptGame);
        // A visible screen may not have its timer text yet, so the wait covers both. A failed
        // ASSERT in this helper leaves just the helper, not the test that called it.
        ASSERT_TRUE(Until([&] { return Visible(screen) && !Read(screen + "/TimerText").empty(); }))
            << UI::Dump();
    }
};

TEST_F(AcceptGameTest, ATimeOutNudgesTheServerAndTheExitPopupTellsWhoFailedToAccept) {
    struct Row {
        bool pressAccept;
        bool accepted;  // the server's result
        std::string info;
    };
    // The rows differ in who failed to accept. The popup goes by the server's result, which here
    // agrees with whether the button was pressed.
    const std::vector<Row> rows = {
        {false, false, "You did not accept the match in time."},
        {true, true, "Your opponent did not accept the match in time."},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.info);
        _server.Script(
            "GET", "/matches/m1/result/",
            Reply(200, Json({{"accepted", row.accepted}, {"not_accepted", !row.accepted}}).dump()));
        // Requests and sounds add up over both rows, so each row compares with the numbers at its
        // start.
        const std::size_t forwards = Sent("POST", "/matches/m1/fwd/").size();
        const int ticks = AudioManager::Instance()->PlayCount(SoundType::SFXMatchFoundCountdown);
        OpenAccept(2);
        EXPECT_EQ(Read(screen + "/TimerText"), "(2s)");
        if (row.pressAccept) {
            ASSERT_TRUE(UI::Click(screen + "/AcceptButton"));
            ASSERT_TRUE(Until([&] { return Read(screen + "/AcceptButton/Label") == "ACCEPTED"; }));
        }
        // A little over one second, so that the tick due at exactly one second has surely
        // happened.
        RunSeconds(1.01);
        EXPECT_EQ(Read(screen + "/TimerText"), "(1s)");
        ASSERT_TRUE(Until([&] { return Visible(popup); })) << UI::Dump();
        EXPECT_EQ(Read(screen + "/TimerText"), "(0s)");
        ASSERT_EQ(Sent("POST", "/matches/m1/fwd/").size(), forwards + 1);
        EXPECT_EQ(Json::parse(Sent("POST", "/matches/m1/fwd/").back().body),
                  Json({{"state", "waiting_accept"}}));
        EXPECT_EQ(Read(popup + "/HeadingText"), "MATCH CANCELLED");
        EXPECT_EQ(Read(popup + "/InfoText"), row.info);
        // This total needs no starting number: the two rows play different end sounds, so either
        // one is at 1 in its own row.
        EXPECT_EQ(
            AudioManager::Instance()->PlayCount(row.accepted ? SoundType::SFXEndWin : SoundType::SFXEndLoss),
            1);
        EXPECT_EQ(AudioManager::Instance()->PlayCount(SoundType::SFXMatchFoundCountdown), ticks + 2)
            << "a tick per second";
        // The match has ended: its screen's accept button with it.
        EXPECT_FALSE(UI::Find<engine::Button>(screen + "/AcceptButton").interactable());
        EXPECT_EQ(LocalDataStorage::Instance()->PlayerData->GetMatchResultData()->Accepted, row.accepted);

        // The popup's button closes it and the screen: back to the mode choice.
        ASSERT_TRUE(UI::Click(popup + "/CloseButton"));
        ASSERT_TRUE(Until([] { return Shown(T::ChooseMode); })) << UI::Dump();
        engine().RunFrames(2);
        EXPECT_FALSE(UI::TryFindObject(popup));
        EXPECT_FALSE(UI::TryFindObject(screen));
        // Left open, this screen would at once satisfy the next row's wait for the mode choice.
        UI::Find<BaseScreen>(Path(T::ChooseMode)).DestroyScreen();
        engine().RunFrames(2);
    }
}

TEST_F(AcceptGameTest, DefaultLossAndTheTimeOutTogetherRunTheFailureOnce) {
    _server.Script("GET", "/matches/m1/result/", Reply(200, R"({"accepted":true})"));
    OpenAccept(1);
    // Written before the first second has passed, so the end by document and the end by countdown
    // fall close together.
    WriteDoc({{"state", "Default_Loss"}});
    RunSeconds(2.0);
    ASSERT_TRUE(Until([&] { return Visible(popup); })) << UI::Dump();
    // Gives a second run of the failure time to show itself before the requests are counted.
    RunSeconds(2.0);
    EXPECT_EQ(Sent("POST", "/matches/m1/fwd/").size(), 1u);
    EXPECT_EQ(Sent("GET", "/matches/m1/result/").size(), 1u);
    EXPECT_EQ(UI::FindObject("Canvas/Spawn").FindChild("ExitCombatPopup") != nullptr, true);
    // The match has ended: its countdown stands at zero, with no tick, and ACCEPT does nothing.
    EXPECT_EQ(Read(screen + "/TimerText"), "(0s)");
    EXPECT_EQ(AudioManager::Instance()->PlayCount(SoundType::SFXMatchFoundCountdown), 0);
    EXPECT_FALSE(UI::Find<engine::Button>(screen + "/AcceptButton").interactable());
    // The result isn't checked here; what matters is that no accept request goes out afterwards.
    UI::Click(screen + "/AcceptButton");
    RunSeconds(1.0);
    EXPECT_TRUE(Sent("POST", "/matches/m1/accept/").empty());
    EXPECT_TRUE(Popups().empty()) << ::testing::PrintToString(Popups());
}

TEST_F(AcceptGameTest, AFailedAcceptMakesTheButtonUsableAgainAndAFailedResultLeadsToTheMainMenu) {
    // Takes the place of the successful reply from the constructor.
    _server.Script("POST", "/matches/m1/accept/", Reply(500, "{}"));
    _server.Script("GET", "/matches/m1/result/", Reply(500, "{}"));
    OpenAccept(3);
    ASSERT_TRUE(UI::Click(screen + "/AcceptButton"));
    EXPECT_FALSE(UI::Find<engine::Button>(screen + "/AcceptButton").interactable())
        << "no second press meanwhile";
    ASSERT_TRUE(Until([&] { return !Popups().empty(); })) << UI::Dump();
    EXPECT_NE(Popups()[0].find("500"), std::string::npos) << Popups()[0];
    EXPECT_TRUE(UI::Find<engine::Button>(screen + "/AcceptButton").interactable());
    EXPECT_EQ(Read(screen + "/AcceptButton/Label"), "ACCEPT");

    // The time-out's result request fails: the main menu, with the error.
    ASSERT_TRUE(Until([&] { return !UI::TryFindObject(screen); }, 1000)) << UI::Dump();
    EXPECT_TRUE(Shown(T::MainMenu));
    EXPECT_FALSE(UI::TryFindObject(popup)) << "no exit popup without a result";
    EXPECT_EQ(Sent("GET", "/matches/m1/result/").size(), 1u);
    ASSERT_FALSE(Popups().empty());
    EXPECT_NE(Popups().back().find("500"), std::string::npos) << Popups().back();
}

TEST_F(AcceptGameTest, WithoutTheServersTimeVariablesTheWaitStillEnds) {
    // Not loaded yet: fetched for the countdown.
    LocalDataStorage::Instance()->GameData->SetTimeData(nullptr);
    Follow({{"state", "Waiting_Accept"}});
    Open(T::AcceptGame);
    // The local time data was cleared, so the ten seconds must come from the fetch.
    ASSERT_TRUE(Until([&] { return Visible(screen) && Read(screen + "/TimerText") == "(10s)"; }))
        << UI::Dump();
    // Closes the first screen so that the second opening starts a countdown of its own.
    UI::Find<BaseScreen>(screen).DestroyScreen();
    engine().RunFrames(2);

    // Not to be had at all: a countdown well past the server's window, so nothing ends early; at
    // its end the server says how the match went (here it cannot: the main menu, with the error).
    LocalDataStorage::Instance()->GameData->SetTimeData(nullptr);
    _server.Script("GET", "/maintenance/variables/", Reply(500, "{}"));
    _server.Script("GET", "/matches/m1/result/", Reply(503, "{}"));
    Open(T::AcceptGame);
    const int fallback = AcceptGameScreen::FALLBACK_ACCEPT_TIMEOUT_SECONDS;
    ASSERT_TRUE(Until([&] { return Read(screen + "/TimerText") == "(" + std::to_string(fallback) + "s)"; }))
        << UI::Dump();
    // Nothing may be sent to the server while the fallback countdown is still running.
    RunSeconds(3.0);
    EXPECT_TRUE(Visible(screen));
    EXPECT_TRUE(Sent("POST", "/matches/m1/fwd/").empty());
    EXPECT_TRUE(Sent("GET", "/matches/m1/result/").empty());
    // Accepting doesn't stop the countdown: at its end the server is still asked how the match
    // went.
    ASSERT_TRUE(UI::Click(screen + "/AcceptButton"));
    ASSERT_TRUE(Until([&] { return Read(screen + "/AcceptButton/Label") == "ACCEPTED"; }));
    // Three seconds have already run, so just the remainder is added.
    RunSeconds(fallback - 3.0);
    ASSERT_TRUE(Until([&] { return Shown(T::MainMenu) && !UI::TryFindObject(screen); })) << UI::Dump();
    EXPECT_EQ(Sent("POST", "/matches/m1/fwd/").size(), 1u);
    EXPECT_EQ(Sent("GET", "/matches/m1/result/").size(), 1u);
    ASSERT_FALSE(Popups().empty());
    EXPECT_NE(Popups().back().find("503"), std::string::npos) << Popups().back();
}

}  // namespace
}  // namespace vxc::testing
