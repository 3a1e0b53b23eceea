// The daily tasks, season pass and settings screens, opened through the menu canvas and driven
// through name paths against the loopback server.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "collection/seasonpass/SeasonPassScreen.h"
#include "core/persistence/PlayerEmail.h"
#include "core/screens/Popup.h"
#include "engine/Application.h"
#include "tests/collection/CollectionFixture.h"
#include "tests/collection/RecordingPlatform.h"

namespace vxc::testing {
namespace {

using engine::UI;
using T = GameScreenType;

// Screens are spawned below Canvas/Spawn, so a path resolves only while its screen is open. The
// tests reach child objects by appending their names to these roots, which makes a renamed or
// moved object break the lookups here.
const std::string TASKS = "Canvas/Spawn/DailyTasksScreen";
const std::string PASS = "Canvas/Spawn/SeasonPassScreen";
const std::string SETTINGS = "Canvas/Spawn/SettingsScreen";

// Builds one entry of the "items" array. The title is pasted in without escaping, so a quote or
// backslash in it would break the JSON. Task("Only", false, 0, 1, 5) gives completed false,
// current_value 0, target_value 1 and reward 5.
std::string Task(const std::string& title, bool completed, int current, int target, int reward) {
    return R"({"title":")" + title + R"(","task_type":"win","completed":)" + (completed ? "true" : "false") +
           R"(,"current_value":)" + std::to_string(current) + R"(,"target_value":)" + std::to_string(target) +
           R"(,"reward":)" + std::to_string(reward) + "}";
}

class DailyTasksTest : public CollectionFixture {
protected:
    // Parses the JSON, starts the timers from it and then hands the same object to the game. Call
    // it before opening the screen, as both tests do, so that the rows and the countdown have data
    // to show.
    void SetTasks(const std::string& json) {
        auto data = std::make_shared<DailyTaskData>(Parse<DailyTaskData>(json));
        Timers().CreateTaskTimers(*data);
        Game().SetDailyTaskData(data);
    }
    // Counts the children of the Tasks container. The closing task has its own CompleteListTask
    // object outside that container, so it is not part of this number.
    static int Rows() { return UI::FindObject(TASKS + "/Tasks").childCount(); }
};

TEST_F(DailyTasksTest, RowsTheClosingTaskTotalsAndTheResetCountdown) {
    // 3725 seconds are 3600 + 2 x 60 + 5, hence "1h 2m 5s" below. Of the three items the last one
    // goes to the closing row, which leaves two rows in the list.
    SetTasks(R"({"time":3725,"xp":1250,"xp_season":300,"items":[)" + Task("Win a match", true, 1, 1, 50) +
             "," + Task("Hatch an egg", false, 0, 2, 20) + "," + Task("All done", false, 1, 3, 100) + "]}");
    OpenScreen<BaseScreen>(T::DailyTasks);
    engine().RunFrames(2);
    // Raw is compared with the colour tags included, so this pins the markup as well as the
    // number.
    EXPECT_EQ(Raw(TASKS + "/TotalXP"), "YOUR TOTAL: <color=#00FF87>1250</color> XP");
    EXPECT_EQ(Raw(TASKS + "/SeasonalXP"), "YOUR SEASONAL: <color=#00FF87>300</color> XP");
    EXPECT_EQ(UI::ReadText(TASKS + "/TimerText"), "1h 2m 5s");
    ASSERT_EQ(Rows(), 2);
    // The first of several equally named siblings has no index in its path; the second is
    // DailyTask[1]. Titles are shown in upper case.
    EXPECT_EQ(UI::ReadText(TASKS + "/Tasks/DailyTask/TaskName"), "WIN A MATCH");
    EXPECT_EQ(UI::ReadText(TASKS + "/Tasks/DailyTask[1]/TaskCompletion"), "0/2");
    EXPECT_EQ(UI::ReadText(TASKS + "/CompleteListTask/TaskName"), "ALL DONE");
    EXPECT_EQ(UI::ReadText(TASKS + "/CompleteListTask/TaskReward"), "100 XP");
    // Two seconds of engine time take the countdown from 3725 to 3723, which is 1h 2m 3s.
    engine().RunFor(2.0);
    EXPECT_EQ(UI::ReadText(TASKS + "/TimerText"), "1h 2m 3s");
}

TEST_F(DailyTasksTest, OneTaskFillsOnlyTheClosingRowAndNoneHidesIt) {
    // A single item is also the last one, so it fills the closing row and the list itself stays
    // empty.
    SetTasks(R"({"time":0,"xp":0,"xp_season":0,"items":[)" + Task("Only", false, 0, 1, 5) + "]}");
    OpenScreen<BaseScreen>(T::DailyTasks);
    engine().RunFrames(2);
    EXPECT_EQ(Rows(), 0);
    EXPECT_EQ(UI::ReadText(TASKS + "/CompleteListTask/TaskName"), "ONLY");
    // The screen is closed before the data changes, so the second half checks a fresh opening and
    // not a live update.
    controller->GetRegisteredScreen(T::DailyTasks)->CloseScreen();
    engine().RunFrames(2);

    // With no items there is no last task either, and the closing row has to be hidden. The totals
    // are left out of this JSON too.
    SetTasks(R"({"time":0,"items":[]})");
    OpenScreen<BaseScreen>(T::DailyTasks);
    engine().RunFrames(2);
    EXPECT_EQ(Rows(), 0);
    EXPECT_FALSE(Shown(TASKS + "/CompleteListTask"));
}

class SeasonPassTest : public CollectionFixture {
protected:
    // The price is scripted before a test body runs, so Open() finds a reply waiting. The two
    // prices differ on purpose in the checks: 500 on the screen and in the payment shows that
    // mobile_price was taken.
    SeasonPassTest() {
        server.Script("GET", "/transactions/price/season-pass/",
                      Reply(200, R"({"price":9.0,"mobile_price":500.0})"));
    }
    // The price arrives asynchronously, so this waits for its text before a test looks at the
    // button. A failed ASSERT ends just this helper: the test is marked as failed, but its body
    // runs on.
    void Open() {
        OpenScreen<BaseScreen>(T::SeasonPass);
        ASSERT_TRUE(Until([] { return !Raw(PASS + "/InactivePassContainer/PriceAmountText").empty(); }));
    }
    // Kept as a member so that tests can count the payments that reached the platform.
    std::shared_ptr<RecordingPlatform> platform = RecordingPlatform::Install();
};

TEST_F(SeasonPassTest, ThePassStateDecidesWhatIsOffered) {
    // One account state and what the screen must show for it. The flags are spliced into the
    // account JSON after other fields, which is why each non-empty value starts with a comma.
    struct Case {
        std::string flags;
        std::string firstLine;
        std::string reward;
        bool active;
    };
    // An active pass that is not ultimate still counts as not held here: the inactive container
    // stays up and offers an upgrade. Both flags have to be true before the active container
    // replaces it.
    const std::vector<Case> cases = {
        {"", "ACTIVATE", SeasonPassScreen::SEASON_PASS_REWARDS_ULTIMATE, false},
        {R"(,"season_pass_active":true,"is_ultimate":false)", "UPGRADE",
         SeasonPassScreen::SEASON_PASS_REWARDS_UPGRADE, false},
        {R"(,"season_pass_active":true,"is_ultimate":true)", "", "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        // Each round signs in with its own flags before opening the screen, and closes it at the
        // end so that the next round starts with a new one.
        SignIn(c.flags);
        Open();
        EXPECT_EQ(Shown(PASS + "/ActivePassContainer"), c.active);
        EXPECT_EQ(Shown(PASS + "/InactivePassContainer"), !c.active);
        // The texts are checked even in the last case, where their container is hidden. The first
        // line is then empty, and the rest of the markup stays.
        EXPECT_EQ(Raw(PASS + "/InactivePassContainer/PriceDescriptionText"),
                  "<color=#FFFFFF>" + c.firstLine + " <br> SEASON PASS </color>");
        EXPECT_EQ(Raw(PASS + "/InactivePassContainer/PriceAmountText"), "<color=#FFD600>500 </color>");
        EXPECT_EQ(Raw(PASS + "/InactivePassContainer/RewardText"), c.reward);
        controller->GetRegisteredScreen(T::SeasonPass)->CloseScreen();
        engine().RunFrames(2);
    }
}

TEST_F(SeasonPassTest, APurchasePaysOnceMarksThePassAndRefreshes) {
    ScriptedReply slow = Reply(200, "{}");
    // The delay keeps the purchase running while the second tap below is tried.
    slow.delay = std::chrono::milliseconds(100);
    server.Script("POST", "/transactions/coins/", slow);
    ScriptedReply slowAliens = Reply(200, R"({"owned_aliens":[],"aliens_slots":36})");
    // This reply is held back longest, so the checks between payment and refresh run while the
    // account data is still on its way.
    slowAliens.delay = std::chrono::milliseconds(300);
    server.Script("GET", "/matches/aliens/", slowAliens);
    server.Script("GET", "/matches/eggs/",
                  Reply(200, R"({"eggs_available":[],"eggs_progress":[],"total_incubator_slots":4})"));
    server.Script("GET", "/daily-tasks/", Reply(200, R"({"time":10,"items":[]})"));
    Open();
    const std::string buy = PASS + "/InactivePassContainer/BuyButton";
    ASSERT_TRUE(UI::Click(buy));
    EXPECT_FALSE(Interactable(buy)) << "off from the tap";
    EXPECT_FALSE(UI::Click(buy));
    // Paid, the refresh still on its way: the pass shows as held and nothing offers a second one.
    ASSERT_TRUE(Until([this] { return !RequestsTo("GET", "/matches/aliens/").empty(); }));
    EXPECT_TRUE(Shown(PASS + "/ActivePassContainer"));
    EXPECT_FALSE(Interactable(buy));
    EXPECT_FALSE(UI::Click(buy));
    // The daily tasks are the last request of the refresh, so seeing it means the earlier ones
    // have been sent.
    ASSERT_TRUE(Until([this] { return !RequestsTo("GET", "/daily-tasks/").empty(); })) << UI::Dump();
    engine().RunFrames(3);
    EXPECT_TRUE(Shown(PASS + "/ActivePassContainer"));
    ASSERT_EQ(platform->payments.size(), 1u);
    EXPECT_FLOAT_EQ(platform->payments[0].price, 500.0f);
    ASSERT_EQ(RequestsTo("POST", "/transactions/coins/").size(), 1u);
    EXPECT_EQ(RequestsTo("POST", "/transactions/coins/")[0].body, R"({"tx_type":"season_pass"})");
    auto account = Player().GetPlayerOnboardData();
    // The getter returns an optional, so comparing with true also fails when the flag was never
    // set.
    EXPECT_EQ(account->SeasonPassActive(), true);
    EXPECT_EQ(account->IsUltimate(), true);
    EXPECT_EQ(account->AccessToken(), std::optional<std::string>(TOKEN)) << "the tokens are kept";
    std::vector<std::string> after;
    bool paid = false;
    // Requests are collected only from the purchase onwards, so earlier fetches of the same paths
    // do not count. Comparing the whole vector checks the order and that none was sent twice.
    for (const RecordedRequest& request : server.Requests()) {
        if (request.path == "/transactions/coins/") paid = true;
        if (paid && (request.path == "/matches/aliens/" || request.path == "/matches/eggs/" ||
                     request.path == "/daily-tasks/")) {
            after.push_back(request.path);
        }
    }
    EXPECT_EQ(after, (std::vector<std::string>{"/matches/aliens/", "/matches/eggs/", "/daily-tasks/"}));
}

TEST_F(SeasonPassTest, NotEnoughCoinsAndOtherOutcomesLeaveTheScreenUsable) {
    server.Script("POST", "/transactions/coins/", Reply(400, R"({"detail":"Not enough coins"})"));
    Open();
    const std::string buy = PASS + "/InactivePassContainer/BuyButton";
    // Success events carry a transaction type. One for a coins pack must not make this screen show
    // the pass as held.
    TransactionEvents::OnTransactionSucceededInvoke(GlobalConstants::TransactionType::TX_TYPE_COINS_PACK);
    engine().RunFrames(3);
    EXPECT_TRUE(Shown(PASS + "/InactivePassContainer")) << "another purchase changes nothing";
    ASSERT_TRUE(UI::Click(buy));
    ASSERT_TRUE(Until([] { return HasError("Not enough coins"); })) << ::testing::PrintToString(ErrorTexts());
    engine().RunFrames(2);

    EXPECT_TRUE(Interactable(buy));
    // The flag is still unset, not false: a refused purchase leaves the account untouched.
    EXPECT_EQ(Player().GetPlayerOnboardData()->SeasonPassActive(), std::nullopt);
}

TEST_F(SeasonPassTest, WithoutAPriceNothingIsPaid) {
    // Scripting the route again overrides the price set in the constructor. The wait is on the
    // error text, since no price will come.
    server.Script("GET", "/transactions/price/season-pass/", Reply(500, "down"));
    OpenScreen<BaseScreen>(T::SeasonPass);
    ASSERT_TRUE(Until([] { return !ErrorTexts().empty(); }));
    engine().RunFrames(2);
    EXPECT_FALSE(Interactable(PASS + "/InactivePassContainer/BuyButton"));
    EXPECT_EQ(Raw(PASS + "/InactivePassContainer/PriceAmountText"), "<color=#FFD600> </color>");
    auto* screen = dynamic_cast<SeasonPassScreen*>(controller->GetRegisteredScreen(T::SeasonPass));
    // Calls the handler directly, past the disabled button, so the handler itself has to refuse to
    // pay without a price.
    screen->OnClick_ActivateSeasonPass();
    EXPECT_TRUE(platform->payments.empty());
}

class SettingsTest : public CollectionFixture {};

TEST_F(SettingsTest, ThePasswordChangeNeedsAStoredEmail) {
    OpenScreen<BaseScreen>(T::SettingsScreen);
    engine().RunFrames(2);
    EXPECT_FALSE(Shown(SETTINGS + "/ChangePasswordButton"));
    controller->GetRegisteredScreen(T::SettingsScreen)->CloseScreen();
    engine().RunFrames(2);

    // The email is stored while the screen is closed, and the next opening is what brings the
    // button up.
    PlayerOnboardData::SaveEmailData(PlayerEmail{"ann@example.com"});
    OpenScreen<BaseScreen>(T::SettingsScreen);
    engine().RunFrames(2);
    ASSERT_TRUE(Shown(SETTINGS + "/ChangePasswordButton"));
    // The forgot-password popup is the account screens' template.
    engine::Templates::Register("ForgotPasswordPopup", [](engine::GameObject& holder) -> engine::GameObject& {
        // The popup is created under the holder it is given, which is why it is found below the
        // settings path. The template has to be registered before the tap that asks for it.
        auto& root = engine::GameObject::Create("ForgotPasswordPopup", &holder, true);
        root.AddComponent<Popup>();
        return root;
    });
    ASSERT_TRUE(UI::Click(SETTINGS + "/ChangePasswordButton"));
    EXPECT_TRUE(Shown(SETTINGS + "/ForgotPasswordPopup"));
    ASSERT_TRUE(UI::Click(SETTINGS + "/DeleteAccountButton"));
    EXPECT_TRUE(Shown(SETTINGS + "/DeleteAccountPopup"));
}

TEST_F(SettingsTest, TheRulesComeBackToSettingsAndTheTermsOpenInTheBrowser) {
    OpenScreen<BaseScreen>(T::SettingsScreen);
    engine().RunFrames(2);
    ASSERT_TRUE(UI::Click(SETTINGS + "/TermsButton"));
    // Asserted first because back() needs a non-empty list.
    ASSERT_FALSE(engine::Application::OpenedURLs().empty());
    EXPECT_EQ(engine::Application::OpenedURLs().back(), "https://play.example.test/terms-and-conditions/")
        << "an absolute address on the game's web site, not the bare domain";
    ASSERT_TRUE(UI::Click(SETTINGS + "/GameRulesButton"));
    engine().RunFrames(2);
    // Settings is gone, not merely hidden, while the rules are open; the back button has to open
    // it anew.
    EXPECT_FALSE(UI::TryFindObject(SETTINGS));
    ASSERT_TRUE(Shown("Canvas/Spawn/GameRulesScreen"));
    ASSERT_TRUE(UI::Click("Canvas/Spawn/GameRulesScreen/BackButton"));
    engine().RunFrames(2);
    EXPECT_TRUE(Shown(SETTINGS));
}

TEST_F(SettingsTest, SignOutStopsTheAccountsTimersAndShowsTheSignIn) {
    // Account and email are written to storage first, so that the checks after sign-out have
    // something that must have been cleared there.
    PlayerOnboardData::SavePlayerOnboardData(*Player().GetPlayerOnboardData());
    PlayerOnboardData::SaveEmailData(PlayerEmail{"ann@example.com"});
    auto tasks = std::make_shared<DailyTaskData>();
    tasks->Time = 600;
    Timers().CreateTaskTimers(*tasks);
    // Proves that the timer exists beforehand; otherwise the null check after sign-out would pass
    // without anything being stopped.
    ASSERT_NE(Timers().GetTimerById(TimerType::Task, "DailyTasks"), nullptr);
    OpenScreen<BaseScreen>(T::SettingsScreen);
    engine().RunFrames(2);
    ASSERT_TRUE(UI::Click(SETTINGS + "/LogoutButton"));
    engine().RunFrames(2);
    EXPECT_EQ(Timers().GetTimerById(TimerType::Task, "DailyTasks"), nullptr);
    EXPECT_FALSE(UI::TryFindObject(SETTINGS));
    EXPECT_TRUE(Shown("Canvas/Spawn/AuthScreen")) << UI::Dump();
    auto account = Player().GetPlayerOnboardData();
    // Either outcome is accepted in memory: no account at all, or an account without a token.
    // Storage is checked separately below.
    EXPECT_TRUE(!account || !account->AccessToken()) << "the signed-out account has no token in memory";
    EXPECT_FALSE(PlayerOnboardData::LoadPlayerOnboardData().AccessToken().has_value());
    EXPECT_FALSE(PlayerOnboardData::LoadEmailData().Email.has_value());
}

}  // namespace
}  // namespace vxc::testing
