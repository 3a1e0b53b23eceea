/*
 * Runs the account link screen against a scripted server and checks when it asks for /user/detail/
 * again. The fixture brings up the main menu with an unlinked account; OpenFromMenu clicks through
 * to the screen and then notes how many detail requests were sent so far. Polls() is the number
 * sent since that point, so a test opens the screen before it reads the count. Time passes through
 * RunSeconds, and a reply scripted while the screen is open answers its next poll.
 */
#include <gtest/gtest.h>

#include <string>

#include "account/AccountLinkScreen.h"
#include "account/AccountTemplates.h"
#include "engine/Application.h"
#include "engine/Clipboard.h"
#include "engine/Time.h"
#include "tests/menu/MatchFixture.h"

namespace vxc::testing {
namespace {

using T = GameScreenType;
using engine::UI;

constexpr char SCREEN[] = "Canvas/Spawn/AccountLinkScreen";
// This reply and LINKED differ in is_connected alone, so a change from NO to YES on the screen
// comes from that flag.
constexpr char NOT_LINKED[] = R"({"username":"Ann","is_connected":false,"account_id":"acc-42"})";
constexpr char LINKED[] = R"({"username":"Ann","is_connected":true,"account_id":"acc-42"})";

class AccountLinkTest : public MatchFixture {
protected:
    AccountLinkTest() {
        AccountTemplates::Register();
        _server.Script("GET", "/user/detail/", Reply(200, NOT_LINKED));
        Canvas()->ShowScreen(T::MainMenu);
        engine().RunUntil(
            [] {
                return engine::UI::TryFindObject("Canvas/Spawn/MainMenuScreen/AccountNotLinkButton") &&
                       engine::UI::FindObject("Canvas/Spawn/MainMenuScreen/AccountNotLinkButton")
                           .activeInHierarchy();
            },
            2000);
        Settle();
        RunSeconds(2.0);
    }
    // Opened from the main menu, as the player does.
    void OpenFromMenu() {
        ASSERT_TRUE(UI::Click("Canvas/Spawn/MainMenuScreen/AccountNotLinkButton")) << UI::Dump();
        ASSERT_TRUE(engine().RunUntil(
            [] {
                return UI::TryFindObject(SCREEN) &&
                       !UI::ReadText(std::string(SCREEN) + "/AccountLinkedText").empty();
            },
            100))
            << UI::Dump();
        // Taken once the screen shows its text, so earlier requests from the menu don't count.
        // Opening the screen again restarts Polls() from zero.
        _detailsBefore = CountSent("GET", "/user/detail/");
    }
    int Polls() const { return CountSent("GET", "/user/detail/") - _detailsBefore; }
    void RunSeconds(double seconds) {
        // The 1e-9 absorbs rounding in summed frame times, which could otherwise cost one frame
        // more.
        const double end = engine::Time::time() + seconds;
        engine().RunUntil([&] { return engine::Time::time() >= end - 1e-9; }, 100000);
    }
    static std::string Linked() { return UI::ReadText(std::string(SCREEN) + "/AccountLinkedText"); }

    int _detailsBefore = 0;
};

TEST_F(AccountLinkTest, ItPollsEveryFiveSecondsUntilTheAccountIsLinked) {
    OpenFromMenu();
    EXPECT_EQ(Linked(), "NO");
    EXPECT_EQ(UI::ReadText(std::string(SCREEN) + "/AccountIdText"), "acc-42");
    RunSeconds(4.9);
    EXPECT_EQ(Polls(), 0);
    ASSERT_TRUE(engine().RunUntil([&] { return Polls() == 1; }, 50));
    RunSeconds(1.0);
    EXPECT_EQ(Linked(), "NO");

    // Linked on the web meanwhile: the next reply turns the screen and ends the polling.
    _server.Script("GET", "/user/detail/", Reply(200, LINKED));
    ASSERT_TRUE(engine().RunUntil([&] { return Linked() == "YES"; }, 400));
    EXPECT_EQ(Polls(), 2);
    EXPECT_TRUE(LocalDataStorage::Instance()->PlayerData->GetUserDetails()->IsConnected);
    EXPECT_FALSE(UI::Find<AccountLinkScreen>(SCREEN).IsPolling());
    // Three intervals of five seconds fit in here, so a poll still running would raise the count
    // above 2.
    RunSeconds(15.0);
    EXPECT_EQ(Polls(), 2);

    // The link page on the site and the id to copy.
    ASSERT_TRUE(UI::Click(std::string(SCREEN) + "/LinkAccountButton"));
    ASSERT_FALSE(engine::Application::OpenedURLs().empty());
    EXPECT_EQ(engine::Application::OpenedURLs().back(), "https://test.example.test/link-prevane-account/");
    ASSERT_TRUE(UI::Click(std::string(SCREEN) + "/CopyCodeButton"));
    EXPECT_EQ(engine::Clipboard::GetText(), "acc-42");
}

TEST_F(AccountLinkTest, ClosingTheScreenStopsThePolling) {
    // Closed before the first poll.
    OpenFromMenu();
    RunSeconds(2.0);
    ASSERT_TRUE(UI::Click(std::string(SCREEN) + "/BackButton"));
    engine().RunFrames(2);
    EXPECT_FALSE(UI::TryFindObject(SCREEN));
    RunSeconds(1.0);  // the main menu's own fetch of the details
    // Menu and poll use the same path, so the menu's request becomes the baseline; the 12 seconds
    // after it span two polling intervals.
    const int menuFetches = Polls();
    RunSeconds(12.0);
    EXPECT_EQ(Polls(), menuFetches) << "no poll after the close";

    // Closed while a poll is on its way: its late reply finds no screen and starts no other.
    ScriptedReply slow = Reply(200, NOT_LINKED);
    slow.delay = std::chrono::milliseconds(300);
    _server.Script("GET", "/user/detail/", slow);
    OpenFromMenu();
    // At 5.1 seconds the poll due at five is sent, while its reply takes 300 ms and is still out.
    RunSeconds(5.1);
    ASSERT_EQ(Polls(), 1);
    ASSERT_TRUE(UI::Click(std::string(SCREEN) + "/BackButton"));
    engine().RunFrames(2);
    engine().RunUntil([] { return false; }, 100);  // the late reply and the main menu's fetch land
    RunSeconds(1.0);
    const std::size_t seen = _server.RequestCount();
    RunSeconds(12.0);
    EXPECT_EQ(_server.RequestCount(), seen);
}

TEST_F(AccountLinkTest, ALinkedAccountMakesNoRequest) {
    auto linked = std::make_shared<UserDetails>();
    linked->IsConnected = true;
    linked->AccountId = "acc-42";
    // Stored before the screen opens. The server still holds the unlinked reply, so YES has to
    // come from these details.
    LocalDataStorage::Instance()->PlayerData->SetUserDetails(linked);
    OpenFromMenu();
    EXPECT_EQ(Linked(), "YES");
    RunSeconds(12.0);
    EXPECT_EQ(Polls(), 0);
}

TEST_F(AccountLinkTest, OneFailedRequestEndsThePolling) {
    OpenFromMenu();
    _server.Script("GET", "/user/detail/", Reply(500, "{}"));
    RunSeconds(5.5);
    // A poll counts as soon as it is sent, before its reply is handled, so the wait also needs
    // IsPolling() to turn false.
    ASSERT_TRUE(engine().RunUntil(
        [&] { return Polls() == 1 && !UI::Find<AccountLinkScreen>(SCREEN).IsPolling(); }, 200));
    RunSeconds(15.0);
    EXPECT_EQ(Polls(), 1);
    EXPECT_EQ(Linked(), "NO");
    bool logged = false;
    // rfind with position 0 can match just the start of the message; |= keeps a hit from an
    // earlier entry.
    for (const auto& entry : _log.Entries())
        logged |= entry.message.rfind("Failed to get user details: ", 0) == 0;
    EXPECT_TRUE(logged);
}

}  // namespace
}  // namespace vxc::testing
