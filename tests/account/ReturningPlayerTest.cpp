// The sign-in screen against the development server, which checks the tokens and holds what an
// earlier run of the client left: a player stopped part-way through the onboarding (the app
// killed) is routed by what the server holds, never asked again for what it refuses to change.

#include <gtest/gtest.h>
#include <httplib.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "devserver/DevServer.h"
#include "engine/Application.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "tests/account/AccountFixture.h"

namespace vxc::testing {
namespace {

using P = AuthScreen::Panel;
using engine::UI;

class ReturningPlayerTest : public AccountFixture {
protected:
    ReturningPlayerTest() {
        devserver::DevServerOptions options;
        options.control = true;
        options.randomSeed = 7;
        _dev = std::make_unique<devserver::DevServer>(options);
        _dev->Start();
        // The settings asset's Test environment is the development server.
        const auto path = _assets / "VXCSettings.json";
        std::ifstream in(path);
        std::string settings((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        in.close();
        settings.replace(settings.find(_server.BaseUrl()), _server.BaseUrl().size(), _dev->BaseUrl());
        std::ofstream(path) << settings;
        APIManager::ResetForTesting();
    }
    void TearDown() override {
        Settle();
        AccountFixture::TearDown();
        _dev->Stop();
    }

    httplib::Result Call(const std::string& method, const std::string& path, const std::string& token) {
        httplib::Client client(_dev->BaseUrl());
        client.set_tcp_nodelay(true);
        const httplib::Headers headers{{"Authorization", "Bearer " + token}};
        if (method == "PATCH") return client.Patch(path, headers, "{}", "application/json");
        return client.Get(path, headers);
    }
    std::string MailedCode(const std::string& email) {
        httplib::Client client(_dev->BaseUrl());
        auto reply = client.Get("/control/mailbox?email=" + email);
        return reply ? nlohmann::json::parse(reply->body).value("code", "") : "";
    }

    // What an earlier run left: an account signed up by e-mail, then as many of the username, the
    // region and the first alien as it got to; the account record stored as that run stored it.
    // The client state then starts afresh, as a new run's does.
    void EarlierRun(const std::string& email, int steps) {
        ASSERT_TRUE(Await(APIManager::RegisterUserRequest(email)).has_value());
        ASSERT_NE(Await(APIManager::RegisterUser(MailedCode(email), email, PASSWORD)), nullptr);
        if (steps >= 1) {
            ASSERT_NE(Await(APIManager::SetUsername("annb")), nullptr);
        }
        if (steps >= 2) {
            ASSERT_NE(Await(APIManager::SetRegion("europe")), nullptr);
        }
        if (steps >= 3) {
            auto starters = Await(APIManager::GetOnboardingAliens());
            ASSERT_TRUE(starters && !starters->empty());
            ASSERT_TRUE(Await(APIManager::SetFirstAlien(starters->front().Key)).has_value());
        }
        auto& player = *LocalDataStorage::Instance()->PlayerData;
        const std::shared_ptr<PlayerOnboardData> account = player.GetPlayerOnboardData();
        ASSERT_NE(account, nullptr);
        _access = account->AccessToken().value_or("");
        PlayerOnboardData::SavePlayerOnboardData(*account);
        player.SetPlayerOnboardData(std::make_shared<PlayerOnboardData>());
    }

    // Runs until the tutorial match loads, noting every panel the sign-in screen showed meanwhile.
    bool RunUntilTutorial(std::set<P>& shown) {
        return engine().RunUntil(
            [&] {
                if (const std::optional<P> panel = Opened()) shown.insert(*panel);
                return TutorialSceneLoaded();
            },
            5000);
    }

    std::unique_ptr<devserver::DevServer> _dev;
    std::string _access;
};

TEST_F(ReturningPlayerTest, AfterTheFirstAlienEveryStartGoesOnToTheTutorial) {
    EarlierRun("ann@example.test", 3);
    for (int start = 1; start <= 2; ++start) {
        SCOPED_TRACE("start " + std::to_string(start));
        LoadMenu();
        std::set<P> shown;
        ASSERT_TRUE(RunUntilTutorial(shown)) << UI::Dump();
        EXPECT_TRUE(shown.empty()) << "no onboarding panel, not even for a frame: " << shown.size();
        EXPECT_EQ(ErrorPopupText(), "");
        UnloadScenes();
    }
    // The server still holds the one first alien.
    auto aliens = Call("GET", "/matches/aliens/", _access);
    ASSERT_TRUE(aliens);
    EXPECT_EQ(nlohmann::json::parse(aliens->body)["owned_aliens"].size(), 1u) << aliens->body;
}

TEST_F(ReturningPlayerTest, StoppedAfterTheUsernameThePlayerIsAskedForTheRegionAndGoesOnFromThere) {
    EarlierRun("bob@example.test", 1);
    LoadMenu();
    ASSERT_TRUE(engine().RunUntil([] { return Opened() == P::SetRegion; }, 3000)) << UI::Dump();

    // The first region of the list is a choice like any other.
    ASSERT_TRUE(UI::Select(Path("SetRegion/Regions"), 0));
    ASSERT_TRUE(ClickUntil(Path("SetRegion/ContinueButton"), [] { return Opened() == P::ReferralCode; }))
        << UI::Dump();
    ASSERT_TRUE(UI::Click(Path("ReferralCode/SkipButton")));
    ASSERT_EQ(Opened(), P::SelectFirstAlien);
    ASSERT_TRUE(engine().RunUntil(
        [] { return !UI::Find<engine::Image>(Path("SelectFirstAlien/Alien0")).sprite().empty(); }, 3000));
    ASSERT_TRUE(UI::Click(Path("SelectFirstAlien/Alien0")));
    ASSERT_TRUE(UI::Click(Path("SelectFirstAlien/ContinueButton")));
    std::set<P> shown;
    ASSERT_TRUE(RunUntilTutorial(shown)) << UI::Dump();
    EXPECT_EQ(ErrorPopupText(), "");

    // What the tutorial's end asks of the server, the server now holds.
    auto onboarded = Call("PATCH", "/user/onboarded/", _access);
    ASSERT_TRUE(onboarded);
    EXPECT_EQ(onboarded->status, 200) << onboarded->body;
}

TEST_F(ReturningPlayerTest, ARefusedLoginShowsTheServersReason) {
    EarlierRun("cid@example.test", 3);
    PlayerOnboardData::DeletePlayerOnboardData();
    LoadMenu();
    ASSERT_TRUE(engine().RunUntil([] { return Opened() == P::LoginOptions; }, 3000)) << UI::Dump();
    ASSERT_TRUE(UI::Click(Path("LoginOptions/EmailLoginButton")));
    UI::Type(Path("LoginWithEmail/Email"), "cid@example.test");
    UI::Type(Path("LoginWithEmail/Password"), NEW_PASSWORD);
    auto& login = UI::Find<engine::Button>(Path("LoginWithEmail/ContinueButton"));
    ASSERT_TRUE(ClickUntil(Path("LoginWithEmail/ContinueButton"), [&] { return login.enabled(); }));
    EXPECT_EQ(Read(Path("LoginWithEmail/Info")), "Invalid email or password.");
    EXPECT_EQ(ErrorPopupText(), "") << "the reason on the panel, no developer text";
    EXPECT_EQ(Opened(), P::LoginWithEmail);
}

TEST_F(ReturningPlayerTest, ASignUpWithATakenEmailShowsTheServersReason) {
    EarlierRun("dee@example.test", 3);
    PlayerOnboardData::DeletePlayerOnboardData();
    LoadMenu();
    ASSERT_TRUE(engine().RunUntil([] { return Opened() == P::LoginOptions; }, 3000)) << UI::Dump();
    ASSERT_TRUE(UI::Click(Path("LoginOptions/NewAccountButton")));
    UI::Type(Path("NewAccount/Email"), "dee@example.test");
    UI::Type(Path("NewAccount/Password"), PASSWORD);
    UI::Type(Path("NewAccount/RepeatPassword"), PASSWORD);
    auto& next = UI::Find<engine::Button>(Path("NewAccount/ContinueButton"));
    ASSERT_TRUE(ClickUntil(Path("NewAccount/ContinueButton"), [&] { return next.enabled(); }));
    EXPECT_EQ(Read(Path("NewAccount/Info")), "A user with that email already exists.");
    EXPECT_EQ(ErrorPopupText(), "");
    EXPECT_EQ(Opened(), P::NewAccount);
}

TEST_F(ReturningPlayerTest, ARefusedTwitterSignInShowsTheServersReason) {
    LoadMenu();
    ASSERT_TRUE(engine().RunUntil([] { return Opened() == P::LoginOptions; }, 3000)) << UI::Dump();
    engine::Application::DeliverDeepLink("vxctest://mylink?oauth_token=oauth-SECRET&oauth_verifier=verifier-SECRET");
    ASSERT_TRUE(engine().RunUntil([] { return !ErrorPopupText().empty(); }, 3000)) << UI::Dump();
    EXPECT_EQ(ErrorPopupText(), "Social sign-in is not available on the development server");
    EXPECT_EQ(Opened(), P::LoginOptions);
    engine::Application::Reset();
}

}  // namespace
}  // namespace vxc::testing
