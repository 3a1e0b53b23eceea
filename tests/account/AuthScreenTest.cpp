/*
 * Loads the menu with a stored account and scripted server replies and checks which panel or
 * screen the sign-in screen leads to. OpenAuth stores the account, loads the menu and waits until
 * the screen has routed; a test then calls the screen's moves, clicks its buttons or fires the web
 * sign-in event and reads the panel that is open. Moves that ask a panel for permission get a
 * ScriptedPanel, whose answer the test sets and whose runs are counted. Replies and account go in
 * before the menu loads, because the first routing depends on them.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "account/AccountTemplates.h"
#include "account/AuthButtonHighlight.h"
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
    // Read each time a check runs, so a test can change the answer between two moves on the same
    // panel.
    bool Passes = true;
    // Counted across panels: the one of the hand-off goes with its screen.
    static inline int Runs = 0;
    // Forwards to the server check, so a move that calls either method counts one run and a move
    // that calls both counts two. The hand-off test relies on this to notice a request sent twice.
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
        // The account has to be stored before the menu loads, since the screen picks its first
        // panel from it.
        StoreAccount(platform::json::Dump(stored));
        LoadMenu();
        // Finding the screen is not enough, as it may not have picked a panel yet. If no screen is
        // there when the limit is reached, the result is null, which the tests check before they
        // use it.
        engine().RunUntil(
            [] {
                auto* screen = UI::TryFind<AuthScreen>(SCREEN);
                return screen && screen->IsRouted();
            },
            3000);
        return UI::TryFind<AuthScreen>(SCREEN);
    }
    // Gives nullopt both when the screen is gone and when it has no open panel, so a wait can go
    // on calling it while scenes change.
    static std::optional<P> Opened() {
        auto* screen = UI::TryFind<AuthScreen>(SCREEN);
        return screen ? screen->OpenedPanel() : std::nullopt;
    }
    static AuthScreen* Screen() { return UI::TryFind<AuthScreen>(SCREEN); }
    // Hangs the panel under the screen, so the returned reference is good for as long as the
    // screen exists. Runs is static and would carry over from an earlier panel, hence the reset.
    // The button's handler is empty: tests look at whether the button is enabled, not at what a
    // click does.
    ScriptedPanel& Panel(AuthScreen& screen) {
        auto& object = engine::GameObject::Create("ScriptedPanel", &screen.gameObject(), true);
        auto& panel = object.AddComponent<ScriptedPanel>();
        ScriptedPanel::Runs = 0;
        auto& button = ScreenTemplates::AddButton(object, "ContinueButton", "CONTINUE", [] {});
        panel.SetContinueButton(&button);
        return panel;
    }
    int CountSent(const std::string& path) const {
        int count = 0;
        // The comparison adds 1 or 0. The path must match exactly, while the request method is
        // ignored.
        for (const auto& request : _server.Requests()) count += request.path == path;
        return count;
    }
};

// One routing case: what is stored, what the server replies and where the player should end up.
// The defaults describe an onboarded player, a working aliens fetch and a panel as the target, so
// a row names just what differs.
struct RouteRow {
    std::string name{};
    platform::json::Json stored{};
    std::string aliens{};  // the reply of the aliens fetch; empty: not expected
    int aliensStatus = 200;
    bool onboarded = true;
    // Compared when the target is a panel; rows that lead to the main menu or the tutorial leave
    // it empty.
    std::optional<P> panel{};
    bool overlay = false;
    // Where a player who has the first alien goes: the main menu (onboarded) or the tutorial.
    enum class Then { Panel, MainMenu, Tutorial } then = Then::Panel;
    std::string popup{};  // a part of the error popup's text
};

TEST_F(AuthScreenTest, TheScreenOpensThePanelWhatTheServerHoldsCallsFor) {
    using T = RouteRow::Then;
    // Has a token, a name and a verified e-mail, so rows built on it get past the first two stops
    // and are decided by the aliens and details replies.
    const platform::json::Json signedIn{
        {"access", "acc-SECRET"}, {"name", "Ann"}, {"is_email_verified", true}};
    const std::vector<RouteRow> rows = {
        {.name = "no access token", .stored = {{"name", "Ann"}}, .panel = P::LoginOptions},
        {.name = "no name", .stored = {{"access", "acc-SECRET"}}, .panel = P::SetUsername},
        {.name = "no alien: the region (the server may not hold one yet)",
         .stored = signedIn,
         .aliens = R"({"owned_aliens":[]})",
         .panel = P::SetRegion},
        {.name = "no alien, not onboarded: the game rules first",
         .stored = signedIn,
         .aliens = R"({"owned_aliens":[]})",
         .onboarded = false,
         .panel = P::SetRegion,
         .overlay = true},
        {.name = "an alien, onboarded: the main menu",
         .stored = signedIn,
         .aliens = R"({"owned_aliens":[{"alien_uid":"a1","name":"zorg"}]})",
         .then = T::MainMenu},
        {.name = "an alien, not onboarded: the tutorial match, never the onboarding again",
         .stored = signedIn,
         .aliens = R"({"owned_aliens":[{"alien_uid":"a1","name":"zorg"}]})",
         .onboarded = false,
         .then = T::Tutorial},
        {.name = "the alien fetch fails: the error, and the sign-in options as a way on",
         .stored = signedIn,
         .aliens = "{}",
         .aliensStatus = 500,
         .panel = P::LoginOptions,
         .popup = "[AlienInventoryService] FetchAliens"},
        {.name = "an alien but no onboarding info: its error, and the sign-in options",
         .stored = signedIn,
         .aliens = R"({"owned_aliens":[{"alien_uid":"a1","name":"zorg"}]})",
         .panel = P::LoginOptions,
         .popup = "[OnboardingService] GetOnboardingInfo"},
    };
    for (const RouteRow& row : rows) {
        SCOPED_TRACE(row.name);
        int overlays = 0;
        // Counts the game rules overlay in place of showing it. The lambda holds a reference to
        // overlays, which lives for one pass of the loop, so Spawn is cleared again at the end of
        // the pass.
        TutorialGate::Spawn = [&](TutorialID, TutorialGate::OnTutorialEnd) {
            ++overlays;
            return true;
        };
        // The expected popup text also steers the server: a row that expects the GetOnboardingInfo
        // error gets a 503 for the details, the others a 200.
        const bool infoFails = row.popup.find("GetOnboardingInfo") != std::string::npos;
        _server.Script("GET", "/user/detail/",
                       Reply(infoFails ? 503 : 200, OnboardingJson("Ann", row.onboarded)));
        _server.Script("GET", "/matches/aliens/", Reply(row.aliensStatus, row.aliens));
        // The server's request list grows over the rows, so a row is judged by the difference: 0
        // without a token or a name, otherwise 1.
        const int fetchesBefore = CountSent("/matches/aliens/");
        AuthScreen* screen = nullptr;
        if (row.then == T::Panel) {
            screen = OpenAuth(row.stored);
        } else {
            // The screen goes once it has routed: wait for where it leads.
            StoreAccount(platform::json::Dump(row.stored));
            LoadMenu();
        }
        switch (row.then) {
            case T::Panel:
                ASSERT_NE(screen, nullptr) << UI::Dump();
                EXPECT_EQ(screen->OpenedPanel(), row.panel) << UI::Dump();
                break;
            case T::MainMenu:
                EXPECT_TRUE(RunUntilShown(GameScreenType::MainMenu)) << UI::Dump();
                break;
            case T::Tutorial:
                EXPECT_TRUE(engine().RunUntil([] { return TutorialSceneLoaded(); }, 3000)) << UI::Dump();
                break;
        }
        EXPECT_EQ(overlays, row.overlay ? 1 : 0);
        EXPECT_EQ(CountSent("/matches/aliens/") - fetchesBefore, row.aliens.empty() ? 0 : 1);
        if (row.popup.empty()) {
            EXPECT_EQ(UI::Dump().find("ErrorPopup"), std::string::npos) << UI::Dump();
        } else {
            EXPECT_NE(UI::Dump().find(row.popup), std::string::npos) << UI::Dump();
        }
        // Without this the next row's OpenAuth could find the old, already routed screen and
        // return at once with the previous panel.
        UnloadScenes();
        TutorialGate::Spawn = nullptr;
    }
}

TEST_F(AuthScreenTest, GuardedMovesWaitForThePanelsChecks) {
    _server.Script("GET", "/user/detail/", Reply(200, OnboardingJson()));
    // No access token is stored, so the screen starts on the login options and the moves below
    // have a known starting panel.
    AuthScreen* screen = OpenAuth({{"name", "Ann"}});
    ASSERT_NE(screen, nullptr);
    ScriptedPanel& panel = Panel(*screen);

    panel.Passes = false;
    Await(screen->OnClick_MoveToSetRegion(&panel));
    EXPECT_EQ(screen->OpenedPanel(), P::LoginOptions) << "a failed check keeps the panel";
    EXPECT_TRUE(panel.ContinueBtn()->enabled());

    panel.Passes = true;
    // The same move with the answer turned to true. The button is checked after both outcomes,
    // because a player who was refused needs it to try again.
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
        // For nullopt the key is left out altogether, so the row tests a missing value and not an
        // empty one.
        if (row.canApply) stored["can_apply_referrer"] = *row.canApply;
        StoreAccount(platform::json::Dump(stored));
        // The account was replaced while the screen stayed open, and the panel follows the new
        // value, so the move reads the store when it is called.
        Await(screen->OnClick_MoveToSetReferral(&panel));
        EXPECT_EQ(screen->OpenedPanel(), row.target) << row.canApply.value_or("(absent)");
    }
}

TEST_F(AuthScreenTest, TheHandOffToTheMainMenuRunsThePanelsRequestOnce) {
    _server.Script("GET", "/user/detail/", Reply(200, OnboardingJson("Ann", true)));
    // No alien yet when the screen opens; the first one once the last panel is through.
    _server.ScriptSequence(
        "GET", "/matches/aliens/",
        {Reply(200, R"({"owned_aliens":[]})"), Reply(200, R"({"owned_aliens":[{"alien_uid":"a1"}]})")});
    AuthScreen* screen = OpenAuth({{"access", "acc-SECRET"}, {"name", "Ann"}, {"is_email_verified", true}});
    ASSERT_NE(screen, nullptr);
    ScriptedPanel& panel = Panel(*screen);
    // The first aliens reply was empty, which kept the screen open on a panel; this move gets the
    // second reply with an alien. The scripted panel goes with the screen, so from here on the
    // test reads the static Runs and leaves the panel reference alone.
    Await(screen->OnClick_MoveToMainMenu(&panel));
    ASSERT_TRUE(RunUntilShown(GameScreenType::MainMenu)) << UI::Dump();
    EXPECT_EQ(ScriptedPanel::Runs, 1) << "the last panel's request is not sent again";
    EXPECT_FALSE(UI::TryFind<AuthScreen>(SCREEN) && Shown(GameScreenType::Auth));
}

TEST_F(AuthScreenTest, TheFirstPanelAndTheUnguardedHandOffFollowTheStoredName) {
    _server.Script("GET", "/user/detail/", Reply(200, OnboardingJson("Ann", true)));
    AuthScreen* screen = OpenAuth({{"name", "Ann"}, {"is_email_verified", true}});
    ASSERT_NE(screen, nullptr);
    // Static, so it works from the stored account without a screen. A name gives the region panel;
    // an empty name counts as no name and gives the username panel.
    EXPECT_EQ(AuthScreen::GetNextPanel(), P::SetRegion);
    StoreAccount(platform::json::Dump(platform::json::Json{{"name", ""}, {"is_email_verified", true}}));
    EXPECT_EQ(AuthScreen::GetNextPanel(), P::SetUsername);

    // The hand-off without checks: the panel's button is usable again, the screen goes.
    StoreAccount(platform::json::Dump(platform::json::Json{{"name", "Ann"}, {"is_email_verified", true}}));
    ScriptedPanel& panel = Panel(*screen);
    // Switched off first, so that finding it enabled afterwards proves GoToMainMenu did it. Runs
    // staying at 0 shows that this hand-off, unlike OnClick_MoveToMainMenu, skips the checks.
    panel.SetContinueBtn(false);
    screen->GoToMainMenu(&panel);
    EXPECT_TRUE(panel.ContinueBtn()->enabled());
    EXPECT_EQ(ScriptedPanel::Runs, 0);
    ASSERT_TRUE(RunUntilShown(GameScreenType::MainMenu)) << UI::Dump();
}

TEST_F(AuthScreenTest, TheAccountExistsNoticeLeadsToTheLoginOrBack) {
    _server.Script("GET", "/user/detail/", Reply(200, OnboardingJson()));
    AuthScreen* screen = OpenAuth({{"name", "Ann"}});
    ASSERT_NE(screen, nullptr);
    screen->OnClick_AccountExists();
    EXPECT_EQ(screen->OpenedPanel(), P::AccountExists);
    EXPECT_NE(UI::ReadText(std::string(SCREEN) + "/AccountExists/Text").find("ALREADY EXISTS"),
              std::string::npos);
    ASSERT_TRUE(UI::Click(std::string(SCREEN) + "/AccountExists/LoginButton"));
    EXPECT_EQ(screen->OpenedPanel(), P::LoginWithEmail);
    // The login button has left the notice, so it is opened again before the way back is tried.
    screen->OnClick_AccountExists();
    ASSERT_TRUE(UI::Click(std::string(SCREEN) + "/AccountExists/BackButton"));
    EXPECT_EQ(screen->OpenedPanel(), P::LoginOptions);
}

TEST_F(AuthScreenTest, TheLoginOptionsGrowUnderThePointer) {
    _server.Script("GET", "/user/detail/", Reply(200, OnboardingJson()));
    ASSERT_NE(OpenAuth({{"name", "Ann"}}), nullptr);
    for (const char* name : {"EmailLoginButton", "NewAccountButton", "TwitterButton", "TelegramButton"}) {
        SCOPED_TRACE(name);
        const std::string path = std::string(SCREEN) + "/LoginOptions/" + name;
        const engine::Transform& graphic = UI::FindObject(path).transform();
        EXPECT_FLOAT_EQ(graphic.localScale().x, 1.0f);
        ASSERT_TRUE(UI::Send(path, engine::PointerEventType::Enter));
        EXPECT_FLOAT_EQ(graphic.localScale().x, AuthButtonHighlight::DEFAULT_HIGHLIGHTED_SCALE);
        EXPECT_FLOAT_EQ(graphic.localScale().y, AuthButtonHighlight::DEFAULT_HIGHLIGHTED_SCALE);
        // Highlighting enlarges x and y and sets z to 0.
        EXPECT_FLOAT_EQ(graphic.localScale().z, 0.0f);
        ASSERT_TRUE(UI::Send(path, engine::PointerEventType::Exit));
        EXPECT_FLOAT_EQ(graphic.localScale().x, 1.0f);
    }
    // Shown again, a button left highlighted starts unhighlighted.
    const std::string email = std::string(SCREEN) + "/LoginOptions/EmailLoginButton";
    ASSERT_TRUE(UI::Send(email, engine::PointerEventType::Enter));
    // The click opens the e-mail panel without an Exit event, so the button is still enlarged when
    // its panel goes away. Reopening the login options has to bring it back to 1.
    ASSERT_TRUE(UI::Click(email));
    Screen()->OnClick_LoginOptions();
    EXPECT_FLOAT_EQ(UI::FindObject(email).transform().localScale().x, 1.0f);
}

// A case has either a panel or the tutorial as its target; with tutorial set, panel stays empty
// and is not read.
struct WebSignInRow {
    std::string name{};
    platform::json::Json stored{};
    std::string aliens{};
    std::optional<P> panel{};
    bool tutorial = false;
};

TEST_F(AuthScreenTest, AFinishedWebSignInRoutesByWhatTheServerHolds) {
    const std::vector<WebSignInRow> rows = {
        {.name = "a new player: the username",
         .stored = {{"access", "acc-SECRET"}, {"name", ""}, {"onboarded", false}},
         .panel = P::SetUsername},
        {.name = "a name and no alien: the region",
         .stored = {{"access", "acc-SECRET"}, {"name", "Ann"}, {"onboarded", false}},
         .aliens = R"({"owned_aliens":[]})",
         .panel = P::SetRegion},
        {.name = "the first alien chosen: the tutorial match",
         .stored =
             {{"access", "acc-SECRET"}, {"name", "Ann"}, {"onboarded", false}, {"is_email_verified", true}},
         .aliens = R"({"owned_aliens":[{"alien_uid":"a1"}]})",
         .tutorial = true},
    };
    for (const WebSignInRow& row : rows) {
        SCOPED_TRACE(row.name);
        _server.Script("GET", "/user/detail/", Reply(200, OnboardingJson("", false)));
        // An empty account puts the screen on the login options, so each row starts from the same
        // panel and any later move comes from the event.
        AuthScreen* screen = OpenAuth(platform::json::Json::object());
        ASSERT_NE(screen, nullptr);
        ASSERT_EQ(screen->OpenedPanel(), P::LoginOptions);
        // The sign-in stored the account it signed in with.
        StoreAccount(platform::json::Dump(row.stored));
        // The details now carry the row's name, matching the stored account, where the reply used
        // for opening had an empty one.
        _server.Script("GET", "/user/detail/",
                       Reply(200, OnboardingJson(row.stored.value("name", ""), false)));
        _server.Script("GET", "/matches/aliens/", Reply(200, row.aliens));
        // Fired by hand in place of a real web sign-in, after the account and both replies are in
        // place, because the handler routes from them.
        WebViewSignInManager::Instance()->WebViewSignInEvent.Invoke();
        if (row.tutorial) {
            EXPECT_TRUE(engine().RunUntil([] { return TutorialSceneLoaded(); }, 3000)) << UI::Dump();
        } else {
            // The login options are still open when the wait begins, so it ends when the panel
            // changes to the row's one. A missing screen gives nullopt, which equals none of the
            // panels expected here.
            EXPECT_TRUE(engine().RunUntil([&] { return Opened() == row.panel; }, 3000)) << UI::Dump();
        }
        UnloadScenes();
    }
}

}  // namespace
}  // namespace vxc::testing
