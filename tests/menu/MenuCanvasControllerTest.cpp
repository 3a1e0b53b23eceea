/*
 * Tests how the menu starts: which sign-in runs, what it sends and stores, and which screen the
 * player ends on. Two sources can start a sign-in, a handed-over token at once and the stored
 * account after one second, and they must not run at the same time. The tests therefore prepare
 * the stored data and the server's replies first and load the menu afterwards. After the sign-in,
 * gates for username, email verification and tutorials decide about the next screen. The last
 * tests cover the storing of the account record and the table of screens that going back leads to.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/common/TutorialID.h"
#include "core/flow/LoadSceneManager.h"
#include "core/persistence/RefreshTokenData.h"
#include "core/state/AuthEvents.h"
#include "core/state/DataEvents.h"
#include "core/state/ScreenEvents.h"
#include "core/state/TutorialsCompleted.h"
#include "engine/Templates.h"
#include "engine/Time.h"
#include "menu/EmailVerificationPrompt.h"
#include "menu/MainMenuScreen.h"
#include "tests/menu/MenuFixture.h"

namespace vxc::testing {
namespace {

using T = GameScreenType;
using engine::UI;

// Adds a look at the stored account, so that a test can tell signing out from merely showing the
// sign-in screen.
class MenuCanvasControllerTest : public MenuFixture {
protected:
    // Loads the record anew at each call, so it gives what is stored and not what the running menu
    // holds. An account without a token gives an empty string.
    static std::string StoredRefreshToken() {
        return PlayerOnboardData::LoadPlayerOnboardData().RefreshToken().value_or("");
    }
};

TEST_F(MenuCanvasControllerTest, WithoutAStoredAccountTheSignInScreenOpensAfterOneSecondAndNothingIsSent) {
    LoadMenu();
    // Stops shortly before the one-second mark, so that a sign-in screen that opens too early is
    // noticed.
    engine().RunFor(0.9);
    EXPECT_FALSE(Shown(T::Auth)) << "not before a second has passed";
    ASSERT_TRUE(RunUntilShown(T::Auth)) << UI::Dump();
    // Two more seconds give a late request the chance to appear before the count is expected to be
    // zero.
    engine().RunFor(2.0);
    EXPECT_EQ(_server.RequestCount(), 0u);
    EXPECT_FALSE(Shown(T::MainMenu));
}

TEST_F(MenuCanvasControllerTest, AStoredAccountSignsInThroughTheAfterLoginChainToTheMainMenu) {
    StoreAccount();
    ScriptSignIn();
    LoadMenu();
    ASSERT_TRUE(RunUntilShown(T::MainMenu)) << UI::Dump();
    Settle();

    const auto paths = Paths();
    ASSERT_FALSE(paths.empty());
    EXPECT_EQ(paths.front(), "POST /user/auth/refresh/");
    // The after-login chain, then the onboarding information (the main menu's own requests follow).
    EXPECT_NE(std::find(paths.begin() + 10, paths.end(), "GET /user/detail/"), paths.end());
    const auto refresh = _server.Requests().front();
    // Compares the body as plain text, so it also depends on the JSON being written without a
    // space after the colon.
    EXPECT_NE(refresh.body.find(R"("refresh_token":"ref-SECRET")"), std::string::npos) << refresh.body;
    EXPECT_FALSE(Shown(T::Auth));
    ASSERT_NE(Canvas()->UserDetails(), nullptr);
    EXPECT_EQ(Canvas()->UserDetails()->Username, "Ann");
    EXPECT_TRUE(LocalDataStorage::Instance()->TutorialsCompleted->IsTutorialOnboarded);
}

TEST_F(MenuCanvasControllerTest, AHandedOverTokenSignsInAtOnceIsDeletedAndTheStoredAccountTakesOver) {
    // Saved before the menu loads, because the hand-over is to be found at the start and not
    // through the event.
    RefreshTokenData::SaveRefreshTokenData({"handover-SECRET"});
    ScriptSignIn();
    LoadMenu();
    // Within 20 frames (0.4 s), long before the delayed run.
    ASSERT_TRUE(engine().RunUntil([&] { return _server.RequestCount() >= 1; }, 20));
    EXPECT_NE(_server.Requests().front().body.find("handover-SECRET"), std::string::npos);

    ASSERT_TRUE(RunUntilShown(T::MainMenu)) << UI::Dump();
    Settle();
    EXPECT_TRUE(RefreshTokenData::LoadRefreshTokenData().RefreshToken.empty())
        << "the hand-over is used once";
    // No account was stored at the start of this test. The token found here must therefore come
    // from the reply to the hand-over's sign-in.
    EXPECT_EQ(StoredRefreshToken(), "ref-SECRET") << "the signed-in account is stored";
    // Hand-over, its after-login chain, then the stored account's sign-in and chain.
    int refreshes = 0;
    // The comparison gives 0 or 1, so the sum is the number of refresh requests among all paths.
    for (const auto& path : Paths()) refreshes += path == "POST /user/auth/refresh/";
    EXPECT_EQ(refreshes, 2);
    EXPECT_FALSE(Shown(T::Auth));
}

TEST_F(MenuCanvasControllerTest, AHandOverWhileSignedInOnlyLogs) {
    StoreAccount();
    ScriptSignIn();
    LoadMenu();
    ASSERT_TRUE(RunUntilShown(T::MainMenu));
    // The main menu's own set-up requests come first.
    engine().RunUntil([] { return UI::Find<MainMenuScreen>("Canvas/Spawn/MainMenuScreen").IsSetUp(); }, 3000);
    Settle();
    const std::size_t sent = _server.RequestCount();

    AuthEvents::OnReceivedRefreshTokenInvoke("handover-SECRET");
    Settle();
    EXPECT_EQ(_server.RequestCount(), sent);
    EXPECT_TRUE(_log.Contains(MenuCanvasController::LOG_ALREADY_LOGGED_IN)) << _log.Text();

    // After the hand-over has been used, the canvas must no longer listen. A second invocation and
    // the empty subscriber list check this together.
    AuthEvents::OnReceivedRefreshTokenInvoke("handover-SECRET");  // one hand-over per canvas
    EXPECT_FALSE(AuthEvents::OnReceivedRefreshToken.HasSubscribers());
}

TEST_F(MenuCanvasControllerTest, SignInRunsWaitForTheOneInFlight) {
    RefreshTokenData::SaveRefreshTokenData({"handover-SECRET"});
    StoreAccount();
    ScriptedReply slow = Reply(200, AccountJson());
    slow.delay = std::chrono::milliseconds(1500);
    // The replies are used in order, so the slow one goes to the hand-over, which asks first, and
    // the quick one to the run that waited.
    _server.ScriptSequence("POST", "/user/auth/refresh/", {slow, Reply(200, AccountJson())});
    _server.Script("GET", "/user/detail/", Reply(200, OnboardingJson()));
    LoadMenu();

    // Well past the delayed run's second while the hand-over's reply is on its way.
    ASSERT_TRUE(engine().RunUntil([&] { return engine::Time::realtimeSinceStartup() > 3.0; }, 100000));
    EXPECT_EQ(_server.RequestCount(), 1u) << "the delayed run waits for the hand-over";
    ASSERT_TRUE(RunUntilShown(T::MainMenu)) << UI::Dump();
    Settle();
    // The waiting run went on once the hand-over had its reply.
    int refreshes = 0;
    for (const auto& path : Paths()) refreshes += path == "POST /user/auth/refresh/";
    EXPECT_EQ(refreshes, 2);
}

// One way in which the refresh can fail, and whether the stored account is lost by it.
struct FailureRow {
    std::string name;
    ScriptedReply reply;
    bool signsOut;
};

// All three failures lead to the sign-in screen with an error text; they differ only in what
// remains stored. A 401 is a verdict on the token, while a 500 or a lost connection says nothing
// about it, so the account has to be kept for the next start.
TEST_F(MenuCanvasControllerTest, OnlyARefusedTokenSignsThePlayerOut) {
    ScriptedReply dropped;
    // The connection ends without any reply, so there is no status to judge by.
    dropped.drop = ScriptedReply::Drop::BeforeReply;
    const std::vector<FailureRow> rows = {
        {"refused", Reply(401, R"({"detail":"Token is invalid or expired"})"), true},
        {"server error", Reply(500, "{}"), false},
        {"unreachable", dropped, false},
    };
    for (const FailureRow& row : rows) {
        SCOPED_TRACE(row.name);
        _server.Script("POST", "/user/auth/refresh/", row.reply);
        // Stored again for each row, because the refused row removes it and the next one needs an
        // account to lose.
        StoreAccount();
        LoadMenu();
        ASSERT_TRUE(RunUntilShown(T::Auth)) << UI::Dump();
        Settle();
        EXPECT_NE(UI::Dump().find("[RegistrationService] GetDetailsWithRefreshToken"), std::string::npos)
            << "the error popup shows the service's text\n"
            << UI::Dump();
        EXPECT_EQ(StoredRefreshToken().empty(), row.signsOut);
        EXPECT_FALSE(Shown(T::MainMenu));
        // Each row needs a new canvas, since the sign-in runs when the menu loads.
        UnloadScenes();
    }
}

TEST_F(MenuCanvasControllerTest, ARefusedHandOverTokenLeavesTheStoredAccountItDidNotComeFrom) {
    RefreshTokenData::SaveRefreshTokenData({"handover-SECRET"});
    StoreAccount();
    // The hand-over asks first and gets the 401; the stored account asks second and gets the 200.
    // The refusal may only remove the token it was about, so the second sign-in still has to take
    // place.
    _server.ScriptSequence("POST", "/user/auth/refresh/",
                           {Reply(401, R"({"detail":"stale"})"), Reply(200, AccountJson())});
    _server.Script("GET", "/user/detail/", Reply(200, OnboardingJson()));
    LoadMenu();
    ASSERT_TRUE(RunUntilShown(T::MainMenu)) << UI::Dump();
    Settle();
    EXPECT_EQ(StoredRefreshToken(), "ref-SECRET");
    EXPECT_TRUE(RefreshTokenData::LoadRefreshTokenData().RefreshToken.empty())
        << "deleted after the failed attempt too, so it cannot sign the player out at every start";
}

TEST_F(MenuCanvasControllerTest, ANotOnboardedAccountOrAFailedChainGoesToTheSignInScreen) {
    StoreAccount(AccountJson(false));
    _server.Script("POST", "/user/auth/refresh/", Reply(200, AccountJson(false)));
    LoadMenu();
    ASSERT_TRUE(RunUntilShown(T::Auth));
    Settle();
    // Exactly one request means that the after-login chain was not started for this account.
    EXPECT_EQ(Paths(), std::vector<std::string>{"POST /user/auth/refresh/"});
    EXPECT_EQ(StoredRefreshToken(), "ref-SECRET") << "not onboarded is no reason to sign out";
}

// The gates after the onboarding reply, by what the player has done so far.
struct GateRow {
    std::string name;
    bool verified = true;
    std::string username = "Ann";
    bool isOnboarded = true;
    std::vector<TutorialID> played{};
    // When false, the gate's Spawn function reports that it could not show an overlay, and the
    // gate must not wait for one.
    bool overlayAvailable = true;
    // What the player sees.
    bool mainMenu = false;
    bool auth = false;
    bool tutorialScene = false;
    bool verificationPopup = false;
    bool gameRulesOverlay = false;
};

// Takes the place of the verification popup and keeps the action it is given, so the test itself
// can decide when the player is done.
class VerificationPopupStandIn : public EmailVerificationPrompt {
public:
    void Init(std::function<void()> action) override { Action = std::move(action); }
    // Empty until Init has run, which is why the test checks it before calling it.
    std::function<void()> Action;
};

TEST_F(MenuCanvasControllerTest, TheGatesAfterSignInLeadEachPlayerToOneScreen) {
    // The rows also show the order of the gates. A missing username leads to the sign-in screen
    // even when the email is unverified as well, and unplayed game rules come before the question
    // whether BoonSecond was played. That question then chooses between the main menu and the
    // tutorial scene.
    const std::vector<GateRow> rows = {
        {.name = "onboarded", .mainMenu = true},
        {.name = "not onboarded, tutorial match not played",
         .isOnboarded = false,
         .played = {TutorialID::GameRules},
         .tutorialScene = true},
        {.name = "not onboarded, tutorial match played",
         .isOnboarded = false,
         .played = {TutorialID::GameRules, TutorialID::BoonSecond},
         .mainMenu = true},
        {.name = "game rules not played: the overlay first",
         .isOnboarded = false,
         .played = {TutorialID::BoonSecond},
         .gameRulesOverlay = true},
        {.name = "game rules not played and no overlay to show",
         .isOnboarded = false,
         .played = {TutorialID::BoonSecond},
         .overlayAvailable = false,
         .mainMenu = true},
        {.name = "unverified: the verification popup", .verified = false, .verificationPopup = true},
        {.name = "no username", .username = "", .auth = true},
        {.name = "no username, unverified", .verified = false, .username = "", .auth = true},
    };
    engine::Templates::Register("VerificationStandIn", [](engine::GameObject& holder) -> engine::GameObject& {
        auto& root = engine::GameObject::Create("VerificationStandIn", &holder, true);
        root.AddComponent<VerificationPopupStandIn>();
        return root;
    });
    for (const GateRow& row : rows) {
        SCOPED_TRACE(row.name);
        int spawned = 0;
        TutorialGate::OnTutorialEnd overlayEnd;
        // Replaces the spawning of tutorials. True means that an overlay is up and the gate has to
        // wait for onEnd; false lets it go on at once. The function holds references to this row's
        // local variables, so it is cleared before the loop goes on to the next row.
        TutorialGate::Spawn = [&](TutorialID id, TutorialGate::OnTutorialEnd onEnd) {
            EXPECT_EQ(id, TutorialID::GameRules);
            if (!row.overlayAvailable) return false;
            ++spawned;
            overlayEnd = std::move(onEnd);
            return true;
        };
        // The storage is shared by all rows, so the completed tutorials are set anew and not added
        // to.
        LocalDataStorage::Instance()->TutorialsCompleted->CompletedTutorials = row.played;
        ScriptSignIn(AccountJson(true, row.verified), OnboardingJson(row.username, row.isOnboarded));
        StoreAccount(AccountJson(true, row.verified));
        LoadMenu();
        // The canvas exists only after LoadMenu, and the sign-in that needs the template runs in
        // the frames below, so the name has to be set between the two.
        Canvas()->SetEmailVerificationPopupTemplate("VerificationStandIn");
        // The canvas is tested for null because loading the tutorial scene can take the menu away
        // while this wait is running. Either sign ends the wait.
        engine().RunUntil(
            [&] { return (Canvas() && Canvas()->UserDetails() != nullptr) || TutorialSceneLoaded(); }, 5000);
        // The user details can arrive before the scene has loaded, so the wait above may end too
        // early for this row.
        if (row.tutorialScene) engine().RunUntil([&] { return TutorialSceneLoaded(); }, 5000);
        Settle();

        EXPECT_EQ(Shown(T::MainMenu), row.mainMenu) << UI::Dump();
        EXPECT_EQ(Shown(T::Auth), row.auth);
        EXPECT_EQ(TutorialSceneLoaded(), row.tutorialScene);
        EXPECT_EQ(spawned, row.gameRulesOverlay ? 1 : 0);
        auto* popup = UI::TryFind<VerificationPopupStandIn>("Canvas/Spawn/VerificationStandIn");
        EXPECT_EQ(popup != nullptr, row.verificationPopup);

        // The waiting gates go on once their overlay or popup is done.
        if (row.gameRulesOverlay) {
            ASSERT_TRUE(overlayEnd);
            // Ends the overlay as the player would. The gate goes on from there, and since
            // BoonSecond was played it has to choose the main menu.
            overlayEnd(TutorialID::GameRules);
            engine().RunFrames(2);
            EXPECT_TRUE(Shown(T::MainMenu)) << "IsOnboarded false, BoonSecond played";
        }
        if (popup) {
            ASSERT_TRUE(popup->Action);
            popup->Action();
            engine().RunFrames(2);
            EXPECT_TRUE(Shown(T::MainMenu));
        }

        // The next row starts from a signed-out menu.
        LocalDataStorage::Instance()->PlayerData->SetPlayerOnboardData(std::make_shared<PlayerOnboardData>());
        UnloadScenes();
        TutorialGate::Spawn = nullptr;
    }
}

TEST_F(MenuCanvasControllerTest, EveryChangeOfTheAccountRecordIsStored) {
    LoadMenu();
    // One frame lets the canvas start before the record changes, as it has to be listening by
    // then.
    engine().RunFrame();
    auto read = platform::json::Read<PlayerOnboardData>(AccountJson());
    LocalDataStorage::Instance()->PlayerData->SetPlayerOnboardData(
        std::make_shared<PlayerOnboardData>(std::move(read).Value()));
    // No frame runs between the change and this check, so the record has to be stored during the
    // call itself.
    EXPECT_EQ(StoredRefreshToken(), "ref-SECRET");
    EXPECT_EQ(PlayerOnboardData::LoadPlayerOnboardData().Name(), std::optional<std::string>("Ann"));
}

TEST_F(MenuCanvasControllerTest, TheRegistryBuildsEachKindAndTheBackTableNamesWhatComesBack) {
    LoadMenu();
    MenuCanvasController& canvas = *Canvas();
    // Each pair holds the closed screen and the one that opens in its place. Followed from pair to
    // pair, this gives the whole way back: EggInsert, LuckyWheel, Shop, MainMenu. None as the
    // second value means that nothing opens.
    const std::vector<std::pair<T, T>> back = {
        {T::None, T::None},
        {T::MainMenu, T::None},
        {T::Leaderboard, T::MainMenu},
        {T::MyAliens, T::MainMenu},
        {T::Matchmaking, T::ChooseMode},
        {T::Incubator, T::MyAliens},
        {T::EquippingOne, T::MainMenu},
        {T::WaitingForOpponent, T::MainMenu},
        {T::EquippingTwo, T::MainMenu},
        {T::Auth, T::MainMenu},
        {T::AcceptGame, T::ChooseMode},
        {T::Profile, T::MainMenu},
        {T::SeasonPass, T::MainMenu},
        {T::DailyTasks, T::MainMenu},
        {T::ChooseMode, T::MainMenu},
        {T::AvailableAliens, T::ChooseMode},
        {T::BattleArenaLeaderboard, T::AvailableAliens},
        {T::SettingsScreen, T::MainMenu},
        {T::Shop, T::MainMenu},
        {T::GameRules, T::SettingsScreen},
        {T::LuckyWheel, T::Shop},
        {T::EggInsert, T::LuckyWheel},
        {T::SkillTree, T::None},
        {T::Transmute, T::SkillTree},
        {T::AccountLink, T::MainMenu},
        {static_cast<T>(25), T::None},
    };
    for (const auto& [closed, opened] : back) {
        SCOPED_TRACE(static_cast<int>(closed));
        EXPECT_EQ(canvas.GetActiveGameScreen(closed), opened);
        BaseScreen* screen = canvas.GetRelevantScreen(closed);
        if (closed == T::None || static_cast<int>(closed) > 24) {
            EXPECT_EQ(screen, nullptr);
            continue;
        }
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(screen->GameScreenType, closed) << "each template carries its own kind";
        // Removed at once, so that the screens built here do not pile up and the lookups by path
        // below find only what ShowScreen opened.
        engine::Object::DestroyImmediate(&screen->gameObject());
    }

    // As the player goes back: closing the game rules reopens the settings.
    canvas.ShowScreen(T::GameRules);
    ASSERT_TRUE(Shown(T::GameRules));
    ASSERT_TRUE(UI::Click("Canvas/Spawn/GameRulesScreen/BackButton"));
    engine().RunFrame();
    EXPECT_TRUE(Shown(T::SettingsScreen));
    EXPECT_FALSE(Shown(T::GameRules));
}

}  // namespace
}  // namespace vxc::testing
