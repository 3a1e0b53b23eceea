#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Application.h"
#include "engine/Clipboard.h"
#include "engine/Device.h"
#include "engine/Screen.h"
#include "tests/support/EngineFixture.h"

namespace vxc::engine {
namespace {

// Resets on both sides of a test: before it, to drop what earlier tests in the process left
// behind, and after it, so that later ones find the defaults.
class DeviceTest : public ::testing::Test {
protected:
    void SetUp() override { Device::Reset(); }
    void TearDown() override { Device::Reset(); }
};

TEST_F(DeviceTest, StandInsAreSettableAndResetRestoresTheDefaults) {
    // Remembered before it is changed, as the value to compare with after the reset.
    auto defaultPath = Application::PersistentDataPath();
    EXPECT_FALSE(defaultPath.empty());

    Screen::SetSize(2048, 1536);
    Screen::SetDpi(264);
    Application::SetPlatform(DevicePlatform::Web);
    Application::SetVersion("2.3.4");
    Application::SetPersistentDataPath("/tmp/elsewhere");
    // The opened address and the link are there to give the reset something to clear.
    Application::OpenURL("https://example.test/a");
    Application::DeliverDeepLink("app://mylink?x=1");
    Clipboard::SetText("copied");

    EXPECT_EQ(Screen::Width(), 2048);
    EXPECT_EQ(Screen::Height(), 1536);
    EXPECT_EQ(Screen::Dpi(), 264);
    EXPECT_EQ(Application::Platform(), DevicePlatform::Web);
    EXPECT_FALSE(Application::IsMobilePlatform());
    EXPECT_EQ(Application::Version(), "2.3.4");
    EXPECT_EQ(Clipboard::GetText(), "copied");

    Device::Reset();
    EXPECT_EQ(Screen::Width(), Screen::DEFAULT_WIDTH);
    EXPECT_EQ(Screen::Height(), Screen::DEFAULT_HEIGHT);
    EXPECT_EQ(Screen::Dpi(), Screen::DEFAULT_DPI);
    EXPECT_EQ(Application::Platform(), DevicePlatform::Android);
    EXPECT_TRUE(Application::IsMobilePlatform());
    EXPECT_EQ(Application::Version(), Application::DEFAULT_VERSION);
    EXPECT_EQ(Application::PersistentDataPath(), defaultPath);
    EXPECT_TRUE(Application::OpenedURLs().empty());
    EXPECT_EQ(Application::AbsoluteURL(), "");
    EXPECT_EQ(Clipboard::GetText(), "");
}

TEST_F(DeviceTest, OpenURLRecordsEveryRequestInOrder) {
    Application::OpenURL("https://one.test");
    Application::OpenURL("https://two.test");
    // The repeated address shows that requests are recorded one by one, without dropping
    // duplicates.
    Application::OpenURL("https://one.test");
    EXPECT_EQ(Application::OpenedURLs(),
              (std::vector<std::string>{"https://one.test", "https://two.test", "https://one.test"}));
}

TEST_F(DeviceTest, DeepLinksReachSubscribersAndStayAsTheAbsoluteURL) {
    std::vector<std::string> received;
    // The handler reads the absolute URL while it is being called, which proves that the link is
    // stored before the subscribers hear of it.
    auto id = Application::DeepLinkActivated().Subscribe(
        [&](const std::string& url) { received.push_back(url + " seen as " + Application::AbsoluteURL()); });
    Application::DeliverDeepLink("app://mylink?oauth_token=t&oauth_verifier=v");
    Application::DeliverDeepLink("app://second");
    Application::DeepLinkActivated().Unsubscribe(id);
    Application::DeliverDeepLink("app://third");

    EXPECT_EQ(received, (std::vector<std::string>{"app://mylink?oauth_token=t&oauth_verifier=v seen as "
                                                  "app://mylink?oauth_token=t&oauth_verifier=v",
                                                  "app://second seen as app://second"}));
    // The third link came after the unsubscription, so it is missing from the list above but still
    // replaces the stored one.
    EXPECT_EQ(Application::AbsoluteURL(), "app://third");
}

TEST_F(DeviceTest, ResetDropsDeepLinkSubscribers) {
    int calls = 0;
    // The id is not kept, because the reset itself must remove the handler. One that survived
    // would hold a reference to `calls` after the test has ended.
    Application::DeepLinkActivated().Subscribe([&](const std::string&) { ++calls; });
    Device::Reset();
    Application::DeliverDeepLink("app://after-reset");
    EXPECT_EQ(calls, 0);
}

// Uses the engine fixture because Quit acts on a running engine, whose state the test reads.
class DeviceQuitTest : public testing::EngineFixture {};

TEST_F(DeviceQuitTest, ApplicationQuitEndsTheEngine) {
    int quitting = 0;
    auto id = Application::OnQuitting().Subscribe([&] { ++quitting; });
    EXPECT_FALSE(Application::IsQuitting());
    Application::Quit();
    EXPECT_TRUE(Application::IsQuitting());
    EXPECT_TRUE(engine().HasQuit());
    // The handler has run exactly once by the time Quit returns.
    EXPECT_EQ(quitting, 1);
    // The handler refers to a local variable, so it is removed before that variable goes away.
    Application::OnQuitting().Unsubscribe(id);
}

}  // namespace
}  // namespace vxc::engine
