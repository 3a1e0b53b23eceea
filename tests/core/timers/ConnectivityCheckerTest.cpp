// The heartbeat against the loopback server: one lost-connection popup while the server cannot
// be reached, brought to the front by each further failure and closed by the next success.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/screens/ScreenManager.h"
#include "core/timers/ConnectivityChecker.h"
#include "engine/GameObject.h"
#include "tests/core/timers/TimersFixture.h"

namespace vxc {
namespace {

const std::string LOST = ScreenManager::MESSAGE_CONNECTION_LOST;

class ConnectivityCheckerTest : public testing::TimersFixture {
protected:
    // Sets the switch after the component is added but before a frame runs. The first check
    // happens in the first frame, so the switch already applies to it.
    ConnectivityChecker& PlaceChecker(bool testDisableNetwork = false) {
        auto& checker = engine::GameObject::Create("Heartbeat").AddComponent<ConnectivityChecker>();
        checker.testDisableNetwork = testDisableNetwork;
        return checker;
    }
};

TEST_F(ConnectivityCheckerTest, OnePopupWhileTheServerIsUnreachableClosedWhenAHeartbeatSucceedsAgain) {
    ConnectivityChecker& checker = PlaceChecker();
    engine().RunFrame();  // the first check, at the start
    ASSERT_TRUE(Settle());
    EXPECT_EQ(server.RequestCount(), 1u);
    EXPECT_TRUE(PopupTexts().empty());

    server.Stop();
    // One full period: the checks come every 10 s, so this triggers a single new one, which finds
    // the server stopped.
    engine().RunFor(10.0);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(PopupTexts(), std::vector<std::string>{LOST}) << "the message of the failure is not shown";

    // Another popup opens; the next failure brings the same lost-connection popup back in front.
    engine().RunFor(9.98);
    // Opened 9.98 s into the period, so the remaining 0.02 s bring the next failure while this
    // popup is in front.
    ScreenManager::Instance()->ShowPopup(ScreenManager::PopupType::Error, "Something else");
    EXPECT_EQ(PopupTexts(), (std::vector<std::string>{LOST, "Something else"}));
    // A copy of the reference taken before the failure; comparing it afterwards tells a popup
    // moved to the front from a newly created one with the same text.
    const engine::Ref<ErrorPopup> shown = checker.errorPopup;
    engine().RunFor(0.02);
    ASSERT_TRUE(Settle());
    // The list runs from back to front, so the lost-connection popup has moved behind nothing and
    // now comes last.
    EXPECT_EQ(PopupTexts(), (std::vector<std::string>{"Something else", LOST}));
    EXPECT_TRUE(shown == checker.errorPopup) << "the same popup, not a second one";

    // The server is reachable again (at a new address, as the stopped one cannot come back).
    testing::LoopbackServer back;
    back.Script("GET", TIMER_VARIABLES, Reply(TimeVariables(engine::DeviceClock::UtcNow())));
    PointFacadeAt(back.BaseUrl());
    engine().RunFor(10.0);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(back.RequestCount(), 1u);
    engine().RunFrame();
    EXPECT_TRUE(PopupTexts().empty()) << engine::UI::Dump();
    // The reference reads as empty once its popup is destroyed, which leaves the checker ready to
    // open a new one.
    EXPECT_FALSE(checker.errorPopup);
}

TEST_F(ConnectivityCheckerTest, AFailureThenASuccessWithinOnePeriodRemovesThePopup) {
    // Error replies count as failures just as an unreachable server does: the two 502 answers keep
    // the popup up and the third answer closes it.
    server.ScriptSequence(
        "GET", TIMER_VARIABLES,
        {Reply("", 502), Reply("", 502), Reply(TimeVariables(engine::DeviceClock::UtcNow()))});
    ConnectivityChecker& checker = PlaceChecker();
    engine().RunFrame();
    ASSERT_TRUE(Settle());
    EXPECT_EQ(PopupTexts(), std::vector<std::string>{LOST});

    // Called directly, so no time passes and the periodic check adds nothing. The final count of 3
    // is the one at the start plus these two calls.
    checker.CheckInternetConnection();
    ASSERT_TRUE(Settle());
    EXPECT_EQ(PopupTexts(), std::vector<std::string>{LOST}) << "two failures in a row keep one popup";

    checker.CheckInternetConnection();
    ASSERT_TRUE(Settle());
    EXPECT_TRUE(PopupTexts().empty());
    EXPECT_EQ(server.RequestCount(), 3u);
}

TEST_F(ConnectivityCheckerTest, TheTestSwitchShowsThePopupEveryPeriodWithoutARequest) {
    ConnectivityChecker& checker = PlaceChecker(true);
    engine().RunFrame();
    EXPECT_EQ(PopupTexts(), std::vector<std::string>{LOST});
    // Takes the popup away from outside. The checker's reference then points to a destroyed object
    // and must count as none, or the next period would show nothing.
    engine::Object::Destroy(&checker.errorPopup->gameObject());
    engine().RunFor(10.0);
    EXPECT_EQ(PopupTexts(), std::vector<std::string>{LOST}) << "shown again at the next period";
    // Two more periods with the popup still open must not stack further copies.
    engine().RunFor(20.0);
    EXPECT_EQ(PopupTexts(), std::vector<std::string>{LOST});
    EXPECT_EQ(server.RequestCount(), 0u);
}

TEST_F(ConnectivityCheckerTest, WithoutACanvasNothingIsShownAndTheNextFailureTriesAgain) {
    server.Script("GET", TIMER_VARIABLES, Reply("", 503));
    // Removed at once and before the checker exists, so the first failure has nowhere to place a
    // popup.
    engine::Object::DestroyImmediate(&engine::UI::FindObject("Canvas"));
    ConnectivityChecker& checker = PlaceChecker();
    engine().RunFrame();
    ASSERT_TRUE(Settle());
    // The failed attempt leaves no reference behind, so the next failure tries again instead of
    // assuming that a popup is open.
    EXPECT_FALSE(checker.errorPopup);

    engine::Templates::Instantiate(PlainCanvasController::TEMPLATE_NAME);
    engine().RunFor(10.0);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(PopupTexts(), std::vector<std::string>{LOST});
    // One check at the start and one after 10 s; failing to show the popup causes no extra
    // request.
    EXPECT_EQ(server.RequestCount(), 2u);
}

}  // namespace
}  // namespace vxc
