/*
 * The tests feed page addresses and deep links to the sign-in manager and check which of them lead
 * to a request at a scripted server. Telegram results arrive through a web view that navigates to
 * a callback page, Twitter results through a deep link delivered to the application. Both paths
 * meet in the manager's busy state, which ends once the server has answered and the view is
 * hidden. Each test gets the manager through Manager(), because that call also attaches the
 * sign-in counter the asserts read.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "account/WebViewSignInManager.h"
#include "core/bridge/WebSignInHooks.h"
#include "engine/Application.h"
#include "engine/Event.h"
#include "engine/Screen.h"
#include "platform/crypto/Base64.h"
#include "tests/menu/MenuFixture.h"

namespace vxc::testing {
namespace {

using engine::Application;
using engine::UI;

constexpr char TELEGRAM_PATH[] = "/user/telegram/callback/";
constexpr char TWITTER_PATH[] = "/user/twitter/callback/";

// The Base64 of the Telegram result, without its padding, as the page gives it.
std::string TelegramResult(const std::string& json = R"({"id":1,"first_name":"A","hash":"tg-SECRET"})") {
    // The default JSON has 44 bytes, which encode to 60 characters ending in one '='; 59 remain
    // after the loop below. The five bytes of "[1,2]" give 8 characters, of which 7 remain.
    std::string encoded = platform::crypto::Base64Encode(platform::crypto::AsBytes(json));
    while (!encoded.empty() && encoded.back() == '=') encoded.pop_back();
    return encoded;
}

// The constructor loads the menu and scripts a 200 reply for both callback paths, so a test that
// needs a refusal or no menu changes that state itself before it acts.
class WebViewSignInManagerTest : public MenuFixture {
protected:
    WebViewSignInManagerTest() {
        Application::Reset();
        LoadMenu();
        _server.Script("POST", TELEGRAM_PATH, Reply(200, AccountJson()));
        _server.Script("POST", TWITTER_PATH, Reply(200, AccountJson()));
    }
    void TearDown() override {
        _signedIn.Reset();  // the manager goes with the engine
        Application::Reset();
        MenuFixture::TearDown();
    }

    // The manager is fetched here and not in the constructor, so a test can first deliver a link,
    // rewrite settings or unload scenes. The counter is attached only while no subscription is
    // active: RunUntilIdle() calls this repeatedly, and a new subscription each time would be
    // needless.
    WebViewSignInManager& Manager() {
        WebViewSignInManager& manager = *WebViewSignInManager::Instance();
        if (!_signedIn.Active())
            _signedIn = engine::Subscription(manager.WebViewSignInEvent, [this] { ++_signIns; });
        return manager;
    }
    // The sign-in requests the server saw on a path.
    std::vector<RecordedRequest> SentTo(const std::string& path) const {
        // Matches keep the order in which the server lists its requests, so back() is the latest
        // one on that path.
        std::vector<RecordedRequest> found;
        for (const auto& request : _server.Requests())
            if (request.path == path) found.push_back(request);
        return found;
    }
    // The condition goes through Manager(), so waiting also sets the manager up if a test has not
    // done so. The three extra frames give work that follows the end of the busy state time to
    // show before the asserts.
    void RunUntilIdle() {
        engine().RunUntil([&] { return !Manager().IsBusy(); }, 5000);
        engine().RunFrames(3);
    }

    // Its callback captures the fixture, and it is tied to an event of the manager, so TearDown()
    // drops it before the application is reset.
    engine::Subscription _signedIn;
    int _signIns = 0;
};

TEST_F(WebViewSignInManagerTest, TheTelegramCallbackPageOnTheGamesOriginSignsInOnce) {
    WebViewSignInManager& manager = Manager();
    manager.LoadTelegramRedirectUrl("https://signin.example.test/auth?bot_id=7012345678");
    auto* view = manager.CurrentWebView();
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->IsVisible());
    EXPECT_EQ(view->GetFrame().width, engine::Screen::Width());
    EXPECT_FLOAT_EQ(view->TransitionSeconds(), WebViewSignInManager::SHOW_SECONDS);

    // The player signs in inside the page, which moves on to the callback page (started, finished).
    view->Navigate(std::string(PRODUCTION_DOMAIN) + "/telegram-callback#tgAuthResult=" + TelegramResult());
    // No frame has run since Navigate(), so the callback page must be recognised and the request
    // begun within that call.
    EXPECT_TRUE(manager.IsBusy());
    EXPECT_TRUE(WebSignInHooks::IsBusy()) << "the bridge sees the busy state";
    EXPECT_FALSE(view->IsLoading()) << "the view stops while the request runs";
    RunUntilIdle();

    const auto sent = SentTo(TELEGRAM_PATH);
    ASSERT_EQ(sent.size(), 1u) << "page started and finished lead to one request";
    // The fields of the decoded JSON become a query string in their original order:
    // {"id":1,"first_name":"A",...} turns into id=1&first_name=A&...
    EXPECT_EQ(sent[0].body, R"({"query_string":"id=1&first_name=A&hash=tg-SECRET","ban_custom_message":"",)"
                            R"("is_email_verified":true})");
    EXPECT_EQ(_signIns, 1);
    EXPECT_FALSE(view->IsVisible());
    // The player's name is "Ann" and not the "A" that the Telegram result carries as first_name.
    EXPECT_EQ(LocalDataStorage::Instance()->PlayerData->GetPlayerOnboardData()->Name(),
              std::optional<std::string>("Ann"));
}

TEST_F(WebViewSignInManagerTest, CallbackPagesElsewhereAndMalformedResultsChangeNothing) {
    const std::string result = "#tgAuthResult=" + TelegramResult();
    // The first seven rows miss the origin or the path: the expected address sits in a query, the
    // host merely begins with the right name, the name is user information before '@', or the
    // scheme, port, host or path differs. The next four have the right page but no result, one
    // that is not Base64, a JSON array instead of an object, or another key. The last is no
    // address at all.
    const std::vector<std::string> pages = {
        "https://evil.example/?x=play.example.test/telegram-callback" + result,
        "https://play.example.test.evil.example/telegram-callback" + result,
        "https://play.example.test@evil.example/telegram-callback" + result,
        "http://play.example.test/telegram-callback" + result,
        "https://play.example.test:8443/telegram-callback" + result,
        "https://evil.example/telegram-callback" + result,
        "https://play.example.test/elsewhere?to=telegram-callback" + result,
        "https://play.example.test/telegram-callback",
        "https://play.example.test/telegram-callback#tgAuthResult=!!!",
        "https://play.example.test/telegram-callback#tgAuthResult=" + TelegramResult("[1,2]"),
        "https://play.example.test/telegram-callback#other=" + TelegramResult(),
        "not an address telegram-callback" + result,
    };
    WebViewSignInManager& manager = Manager();
    for (const std::string& page : pages) {
        SCOPED_TRACE(page);
        // Every row starts again from an ordinary sign-in page, so the outcome does not depend on
        // the page before it.
        manager.LoadUrl("https://signin.example.test/auth");
        manager.CurrentWebView()->Navigate(page);
        EXPECT_FALSE(manager.IsBusy());
        EXPECT_TRUE(manager.CurrentWebView()->IsVisible()) << "the view stays";
    }
    // A request begun late by one of the rows would reach the server in these frames, and the
    // checks below cover all rows together.
    engine().RunFrames(5);
    EXPECT_TRUE(SentTo(TELEGRAM_PATH).empty());
    EXPECT_EQ(_signIns, 0);
}

TEST_F(WebViewSignInManagerTest, WithoutAProductionDomainNoTelegramPageIsTrusted) {
    // EnvironmentDomains is empty here, so there is no origin for a callback page to match. The
    // temporary stream closes at the end of the statement, which puts the whole file on disk
    // before the manager is asked for.
    std::ofstream(_assets / "VXCSettings.json")
        << R"({"_currentEnvironment":0,"APIEndpoints":[{"Key":0,"Value":")" << _server.BaseUrl()
        << R"("}],"EnvironmentDomains":[],"DeviceTokenSigningKey":"0123456789abcdef0123456789ABCDEF",)"
        << R"("DeepLinkSchema":"vxctest"})";
    WebViewSignInManager& manager = Manager();
    manager.LoadUrl("https://signin.example.test/auth");
    manager.CurrentWebView()->Navigate(std::string(PRODUCTION_DOMAIN) +
                                       "/telegram-callback#tgAuthResult=" + TelegramResult());
    EXPECT_FALSE(manager.IsBusy());
}

TEST_F(WebViewSignInManagerTest, OnlyTheAppsOwnDeepLinkSignsInWithTwitter) {
    struct Row {
        std::string link;
        bool posts;
    };
    const std::string query = "?oauth_token=oauth-SECRET&oauth_verifier=verifier-SECRET";
    // Scheme and host match without regard to case, and a trailing slash or an extra parameter
    // does no harm. The refused rows have another scheme or none, "mylink" as only the start of
    // the host, in the path, in the query or before '@', a port, a missing verifier, or a value
    // with a second '='.
    const std::vector<Row> rows = {
        {"vxctest://mylink" + query, true},
        {"VXCTEST://MyLink" + query, true},
        {"vxctest://mylink/" + query + "&extra=1", true},
        {"https://mylink" + query, false},
        {"evil://mylink" + query, false},
        {"vxctest://mylink.evil.example" + query, false},
        {"vxctest://evil.example/mylink" + query, false},
        {"vxctest://evil.example/?next=mylink&oauth_token=oauth-SECRET&oauth_verifier=verifier-SECRET",
         false},
        {"vxctest://mylink@evil.example" + query, false},
        {"vxctest://mylink:99" + query, false},
        {"vxctest://mylink?oauth_token=oauth-SECRET", false},
        {"vxctest://mylink?oauth_token=oauth-SECRET&oauth_verifier=a=b", false},
        {"mylink" + query, false},
    };
    WebViewSignInManager& manager = Manager();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.link);
        // Recorded requests add up over the rows, so each row is judged by the increase: one for a
        // row that posts, none otherwise.
        const std::size_t before = SentTo(TWITTER_PATH).size();
        Application::DeliverDeepLink(row.link);
        // The manager keeps the last delivered link even when it refuses to sign in with it.
        EXPECT_EQ(manager.DeepLinkURL(), row.link);
        EXPECT_EQ(manager.IsBusy(), row.posts);
        RunUntilIdle();
        const auto sent = SentTo(TWITTER_PATH);
        ASSERT_EQ(sent.size(), before + (row.posts ? 1 : 0));
        if (row.posts) {
            // The same body is expected for all three accepted links, so extra=1 is not passed on
            // to the server.
            EXPECT_EQ(sent.back().body, R"({"oauth_token":"oauth-SECRET","oauth_verifier":"verifier-SECRET",)"
                                        R"("ban_custom_message":"","is_email_verified":true})");
        }
    }
    // One sign-in for each of the three rows marked true.
    EXPECT_EQ(_signIns, 3);
}

TEST_F(WebViewSignInManagerTest, EmptyDeepLinkValuesAreRefusedWithAMessageAndNothingIsSent) {
    WebViewSignInManager& manager = Manager();
    // Both keys are present with nothing after the '=', a case that gets a visible message.
    Application::DeliverDeepLink("vxctest://mylink?oauth_token=&oauth_verifier=");
    RunUntilIdle();
    EXPECT_TRUE(SentTo(TWITTER_PATH).empty());
    EXPECT_FALSE(manager.IsBusy());
    EXPECT_NE(UI::Dump().find("AuthToken or AuthVerifier is empty"), std::string::npos) << UI::Dump();
}

TEST_F(WebViewSignInManagerTest, AColdStartFromADeepLinkSignsInOnceTheManagerIsSetUp) {
    Application::DeliverDeepLink("vxctest://mylink?oauth_token=oauth-SECRET&oauth_verifier=verifier-SECRET");
    // Without this check the test could pass through a manager that was already listening when the
    // link arrived.
    ASSERT_FALSE(WebViewSignInManager::Exist());
    Manager();  // set up: reads the launch address
    RunUntilIdle();
    EXPECT_EQ(SentTo(TWITTER_PATH).size(), 1u);
    EXPECT_EQ(_signIns, 1);
}

TEST_F(WebViewSignInManagerTest, ASignInThatEndsBeforeTheMenuIsStoredAndTheMenuSignsInWithIt) {
    UnloadScenes();
    ASSERT_EQ(Canvas(), nullptr);
    Application::DeliverDeepLink("vxctest://mylink?oauth_token=oauth-SECRET&oauth_verifier=verifier-SECRET");
    Manager();
    RunUntilIdle();
    ASSERT_EQ(_signIns, 1);
    // Reads the account back from storage, which is where a menu loaded later has to find it.
    const PlayerOnboardData stored = PlayerOnboardData::LoadPlayerOnboardData();
    EXPECT_EQ(stored.UID(), "u1");
    EXPECT_EQ(stored.RefreshToken(), std::optional<std::string>("ref-SECRET"));

    // The menu that comes next signs in with the stored account instead of asking again.
    ScriptSignIn();
    LoadMenu();
    EXPECT_TRUE(RunUntilShown(GameScreenType::MainMenu)) << UI::Dump();
    EXPECT_FALSE(Shown(GameScreenType::Auth));
}

TEST_F(WebViewSignInManagerTest, ARefusedSignInEndsTheBusyStateHidesTheViewAndShowsTheError) {
    // This reply replaces the 200 that the constructor scripted for the same path.
    _server.Script("POST", TELEGRAM_PATH, Reply(401, R"({"detail":"bad hash"})"));
    WebViewSignInManager& manager = Manager();
    manager.LoadUrl("https://signin.example.test/auth");
    auto* view = manager.CurrentWebView();
    view->Navigate(std::string(PRODUCTION_DOMAIN) + "/telegram-callback#tgAuthResult=" + TelegramResult());
    ASSERT_TRUE(manager.IsBusy());

    // While the request runs, no new page and no deep link starts another sign-in.
    manager.LoadUrl("https://signin.example.test/other");
    // The same pointer shows that LoadUrl() left the running view alone.
    EXPECT_EQ(manager.CurrentWebView(), view);
    Application::DeliverDeepLink("vxctest://mylink?oauth_token=oauth-SECRET&oauth_verifier=verifier-SECRET");

    RunUntilIdle();
    EXPECT_FALSE(manager.IsBusy());
    EXPECT_FALSE(view->IsVisible());
    EXPECT_EQ(_signIns, 0);
    // Checked after the first request has ended, so the deep link was dropped and not merely put
    // off until the manager was free.
    EXPECT_TRUE(SentTo(TWITTER_PATH).empty());
    // The server's reason, not a developer text.
    EXPECT_NE(UI::Dump().find("Text \"bad hash\""), std::string::npos) << UI::Dump();
    EXPECT_EQ(UI::Dump().find("PlayerOnboardData"), std::string::npos) << UI::Dump();

    // A new start replaces the view.
    manager.LoadTelegramRedirectUrl("https://signin.example.test/again");
    ASSERT_NE(manager.CurrentWebView(), nullptr);
    // A single entry means the new view carries none of the earlier pages. The view is fetched
    // from the manager again because the old pointer may no longer be valid after the replacement.
    EXPECT_EQ(manager.CurrentWebView()->History(),
              std::vector<std::string>{"https://signin.example.test/again"});
}

}  // namespace
}  // namespace vxc::testing
