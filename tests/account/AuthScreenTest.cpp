#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "account/AccountTemplates.h"
#include "account/AuthScreen.h"
#include "account/WebViewSignInManager.h"
#include "core/state/TutorialsCompleted.h"
#include "tests/menu/MenuFixture.h"

namespace vxc::testing {
namespace {

using P = AuthScreen::Panel;
using engine::UI;

constexpr char SCREEN[] = "Canvas/Spawn/AuthScreen";

// A panel whose checks pass or fail as the test says, counting its runs.
class ScriptedPanel : public AuthCondition {
public:
    bool Passes = true;
    int Runs = 0;
    engine::Task<bool> AreConditionsMet() override { return CheckServerAuth(); }
    engine::Task<bool> CheckServerAuth() override {
        ++Runs;
        return engine::Task<bool>::FromResult(Passes);
    }
};

class AuthScreenTest : public MenuFixture {
protected:
    AuthScreenTest() { AccountTemplates::Register(); }

    // The sign-in screen as the canvas opens it a second after start (no refresh token stored).
    AuthScreen* OpenAuth(const platform::json::Json& stored) {
        StoreAccount(platform::json::Dump(stored));
        LoadMenu();
        engine().RunUntil(
            [] {
                auto* screen = UI::TryFind<AuthScreen>(SCREEN);
                return screen && screen->IsRouted();
            },
            3000);
        return UI::TryFind<AuthScreen>(SCREEN);
    }
    ScriptedPanel& Panel(AuthScreen& screen) {
        auto& object = engine::GameObject::Create("ScriptedPanel", &screen.gameObject(), true);
        auto& panel = object.AddComponent<ScriptedPanel>();
        auto& button = ScreenTemplates::AddButton(object, "ContinueButton", "CONTINUE", [] {});
        panel.SetContinueButton(&button);
        return panel;
    }
    int CountSent(const std::string& path) const {
        int count = 0;
        for (const auto& request : _server.Requests()) count += request.path == path;
        return count;
    }
};

struct RouteRow {
    std::string name{};
    platform::json::Json stored{};
    std::string aliens{};  // the reply of the aliens fetch; empty: not expected
    int aliensStatus = 200;
    bool onboarded = true;
    std::optional<P> panel{};
    bool overlay = false;
};

TEST_F(AuthScreenTest, TheScreenOpensThePanelTheStoredStateAndTheServerCallFor) {
    const std::vector<RouteRow> rows = {
        {.name = "no access token", .stored = {{"name", "Ann"}}, .panel = P::LoginOptions},
        {.name = "no name", .stored = {{"access", "acc-SECRET"}}, .panel = P::SetUsername},
        {.name = "no alien",
         .stored = {{"access", "acc-SECRET"}, {"name", "Ann"}},
         .aliens = R"({"owned_aliens":[]})",
         .panel = P::ReferralCode},
        {.name = "no alien, not onboarded: the game rules first",
         .stored = {{"access", "acc-SECRET"}, {"name", "Ann"}},
         .aliens = R"({"owned_aliens":[]})",
         .onboarded = false,
         .panel = P::ReferralCode,
         .overlay = true},
        {.name = "an alien",
         .stored = {{"access", "acc-SECRET"}, {"name", "Ann"}},
         .aliens = R"({"owned_aliens":[{"alien_uid":"a1","name":"zorg"}]})",
         .panel = P::SetRegion},
        {.name = "the alien fetch fails: no panel, the error shows",
         .stored = {{"access", "acc-SECRET"}, {"name", "Ann"}},
         .aliens = "{}",
         .aliensStatus = 500,
         .panel = std::nullopt},
    };
    for (const RouteRow& row : rows) {
        SCOPED_TRACE(row.name);
        int overlays = 0;
        TutorialGate::Spawn = [&](TutorialID, TutorialGate::OnTutorialEnd) {
            ++overlays;
            return true;
        };
        _server.Script("GET", "/user/detail/", Reply(200, OnboardingJson("Ann", row.onboarded)));
        _server.Script("GET", "/matches/aliens/", Reply(row.aliensStatus, row.aliens));
        const int fetchesBefore = CountSent("/matches/aliens/");
        AuthScreen* screen = OpenAuth(row.stored);
        ASSERT_NE(screen, nullptr) << UI::Dump();
        EXPECT_EQ(screen->OpenedPanel(), row.panel) << UI::Dump();
        EXPECT_EQ(overlays, row.overlay ? 1 : 0);
        EXPECT_EQ(CountSent("/matches/aliens/") - fetchesBefore, row.aliens.empty() ? 0 : 1);
        if (row.aliensStatus >= 400) {
            EXPECT_NE(UI::Dump().find("[AlienInventoryService] FetchAliens"), std::string::npos);
        }
        UnloadScenes();
        TutorialGate::Spawn = nullptr;
    }
}

TEST_F(AuthScreenTest, GuardedMovesWaitForThePanelsChecks) {
    _server.Script("GET", "/user/detail/", Reply(200, OnboardingJson()));
    AuthScreen* screen = OpenAuth({{"name", "Ann"}});
    ASSERT_NE(screen, nullptr);
    ScriptedPanel& panel = Panel(*screen);

    panel.Passes = false;
    Await(screen->OnClick_MoveToSetRegion(&panel));
    EXPECT_EQ(screen->OpenedPanel(), P::LoginOptions) << "a failed check keeps the panel";
    EXPECT_TRUE(panel.ContinueBtn()->enabled());

    panel.Passes = true;
    Await(screen->OnClick_MoveToSetRegion(&panel));
    EXPECT_EQ(screen->OpenedPanel(), P::SetRegion);
    EXPECT_TRUE(panel.ContinueBtn()->enabled());

    // The referral code only for the exact "true".
    struct Row {
        std::optional<std::string> canApply;
        P target;
    };
    for (const Row& row : {Row{"true", P::ReferralCode}, Row{"True", P::SelectFirstAlien},
                           Row{std::nullopt, P::SelectFirstAlien}}) {
        platform::json::Json stored{{"name", "Ann"}};
        if (row.canApply) stored["can_apply_referrer"] = *row.canApply;
        StoreAccount(platform::json::Dump(stored));
        Await(screen->OnClick_MoveToSetReferral(&panel));
        EXPECT_EQ(screen->OpenedPanel(), row.target) << row.canApply.value_or("(absent)");
    }
}

TEST_F(AuthScreenTest, TheHandOffToTheMainMenuRunsThePanelsRequestOnce) {
    _server.Script("GET", "/user/detail/", Reply(200, OnboardingJson("Ann", true)));
    _server.Script("GET", "/matches/aliens/", Reply(200, R"({"owned_aliens":[{"alien_uid":"a1"}]})"));
    AuthScreen* screen = OpenAuth({{"access", "acc-SECRET"}, {"name", "Ann"}, {"is_email_verified", true}});
    ASSERT_NE(screen, nullptr);
    ScriptedPanel& panel = Panel(*screen);
    Await(screen->OnClick_MoveToMainMenu(&panel));
    ASSERT_TRUE(RunUntilShown(GameScreenType::MainMenu)) << UI::Dump();
    EXPECT_EQ(panel.Runs, 1) << "the last panel's request is not sent again";
    EXPECT_FALSE(UI::TryFind<AuthScreen>(SCREEN) && Shown(GameScreenType::Auth));
}

TEST_F(AuthScreenTest, AFinishedWebSignInAsksForTheUsernameUnlessOnboarded) {
    _server.Script("GET", "/user/detail/", Reply(200, OnboardingJson()));
    AuthScreen* screen = OpenAuth({{"name", "Ann"}, {"onboarded", false}});
    ASSERT_NE(screen, nullptr);
    WebViewSignInManager::Instance()->WebViewSignInEvent.Invoke();
    EXPECT_EQ(screen->OpenedPanel(), P::SetUsername);
}

}  // namespace
}  // namespace vxc::testing
