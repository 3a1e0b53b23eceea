/*
 * Opens the main menu against scripted server replies and checks which buttons work, which popups
 * show and which screen or scene follows. A case scripts its replies and stored records first,
 * then shows the menu, runs engine frames until the set-up settles, and reads the outcome from
 * objects under Canvas/Spawn by path. The table-driven cases run several rows on one fixture, so
 * server scripts, request counts, timers and open screens carry over. A row therefore sets its own
 * inputs and clears its screens before the next one starts.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "core/persistence/PrefsHandler.h"
#include "core/screens/IBattleArenaRewardPopup.h"
#include "core/screens/Popup.h"
#include "core/screens/ScreenManager.h"
#include "core/state/ScreenEvents.h"
#include "core/timers/TimerManager.h"
#include "engine/Application.h"
#include "engine/SceneManager.h"
#include "menu/MainMenuMaintenanceHandler.h"
#include "menu/MainMenuScreen.h"
#include "tests/menu/MatchFixture.h"

namespace vxc::testing {
namespace {

using T = GameScreenType;
using engine::UI;

// Path of the spawned menu; its buttons and labels are reached by appending "/" and the child's
// name.
constexpr char MENU[] = "Canvas/Spawn/MainMenuScreen";

class MainMenuTest : public MatchFixture {
protected:
    // Works in two waits, first for the set-up and then for the buttons, and ignores both results.
    // A menu that never appears comes back as null, so callers assert on the pointer before
    // reading buttons.
    MainMenuScreen* OpenMainMenu() {
        Canvas()->ShowScreen(T::MainMenu);
        // TryFind is used because the screen may not exist during the first frames.
        engine().RunUntil(
            [] {
                auto* menu = UI::TryFind<MainMenuScreen>(MENU);
                return menu && menu->IsSetUp();
            },
            2000);
        // The ongoing-match check turns the buttons back on.
        engine().RunUntil([] { return UI::TryFindObject(MENU) && Interactable("ShopButton"); }, 3000);
        // Leaves popups and button changes started in the last awaited frame time to land before
        // the caller looks.
        engine().RunFrames(2);
        return UI::TryFind<MainMenuScreen>(MENU);
    }
    // Meant for a menu that exists; wait conditions that may run earlier test TryFindObject(MENU)
    // first.
    static bool Interactable(const std::string& button) {
        return UI::Find<engine::Button>(std::string(MENU) + "/" + button).interactable();
    }
};

// Stands in for the collection's arena reward popup, found by its interface.
class ProbeArenaRewardPopup : public Popup, public IBattleArenaRewardPopup {
public:
    // Drops the rewards, since the test only counts how many popups are open.
    void Init(const BattleArenaRewards&) override {}
};

// One menu visit: what the account and server say, and what the player should then see. The fields
// play and others have no default, so a row has to name both.
struct ButtonRow {
    std::string name;
    // Extra fields laid over Ann's account by SignIn. An empty object means no ban, and it also
    // skips the request-count check below.
    platform::json::Json account = platform::json::Json::object();
    // Body of the maintenance reply; "{}" announces neither a window nor a minimum version.
    std::string maintenance = "{}";
    bool play;
    bool others;
    // Text fragments expected in the popups, in canvas order. The number of popups has to match
    // exactly, so an empty list means none may show.
    std::vector<std::string> popups{};
};

// Play is the only button that a ban, a running maintenance or an old version turns off; the other
// four stay on in every row.
TEST_F(MainMenuTest, TheButtonsFollowBanMaintenanceVersionAndOngoingMatch) {
    // The test clock starts at 2025-01-01T00:00:00. The running row begins at 23:50 and lasts 60
    // minutes, so it ends at 00:50 and the menu opens ten minutes into it.
    const std::vector<ButtonRow> rows = {
        {.name = "nothing in the way", .play = true, .others = true},
        {.name = "banned",
         .account = {{"is_banned", "true"}, {"ban_custom_message", "Cheating"}},
         .play = false,
         .others = true,
         .popups = {"Cheating"}},
        {.name = "running maintenance",
         .maintenance = R"({"start":"2024-12-31T23:50:00","duration":60})",
         .play = false,
         .others = true,
         .popups = {"IN PROGRESS"}},
        {.name = "outdated version",
         .maintenance = R"({"min_version":"9.0.0"})",
         .play = false,
         .others = true,
         .popups = {ScreenManager::MESSAGE_OUTDATED}},
        {.name = "a version that does not parse blocks nothing",
         .maintenance = R"({"min_version":"latest"})",
         .play = true,
         .others = true},
    };
    for (const ButtonRow& row : rows) {
        SCOPED_TRACE(row.name);
        // Replaces the whole account, so a ban from an earlier row does not linger.
        SignIn(row.account);
        _server.Script("GET", "/maintenance/", Reply(200, row.maintenance));
        // The request log keeps growing over the rows, so the check needs the count from before
        // this visit.
        const int maintenanceBefore = CountSent("GET", "/maintenance/");
        ASSERT_NE(OpenMainMenu(), nullptr) << UI::Dump();

        EXPECT_EQ(Interactable("PlayButton"), row.play);
        for (const char* other : {"ShopButton", "SettingsButton", "LeaderboardButton", "SeasonPassButton"})
            EXPECT_EQ(Interactable(other), row.others) << other;
        const auto popups = Popups();
        // An ASSERT rather than an EXPECT, because the loop below indexes row.popups by the
        // position in popups.
        ASSERT_EQ(popups.size(), row.popups.size()) << UI::Dump();
        for (std::size_t i = 0; i < popups.size(); ++i)
            EXPECT_NE(popups[i].find(row.popups[i]), std::string::npos) << popups[i];
        // Only the banned row has account fields. Its set-up must end before maintenance is
        // requested, so the count stays where it was.
        if (!row.account.empty()) {
            EXPECT_EQ(CountSent("GET", "/maintenance/"), maintenanceBefore) << "the ban stops the set-up";
        }

        // Back to an empty canvas for the next row.
        UI::Find<MainMenuScreen>(MENU).DestroyScreen();
        // Message popups are siblings of the menu and survive its DestroyScreen, so the remaining
        // children are destroyed too. The index loop relies on destroyed children staying in the
        // list until a later frame.
        engine::GameObject& spawn = UI::FindObject("Canvas/Spawn");
        for (int i = 0; i < spawn.childCount(); ++i) engine::Object::Destroy(&spawn.GetChild(i));
        engine().RunFrames(2);
        // Empty maintenance data resets the timers; otherwise the window of the running row would
        // reach into the next row.
        if (TimerManager* timers = TimerManager::Instance())
            timers->CreateMaintenanceTimers(MaintenanceData{});
    }
}

// The form of the body decides, not the status: a JSON list keeps Play off with 503 and with 200
// alike, while a 503 carrying an object, or an empty 200, leaves it on.
TEST_F(MainMenuTest, TheServersMaintenanceListAsTheOngoingMatchAnswerKeepsPlayOff) {
    struct Row {
        std::string name;
        ScriptedReply ongoing;
        bool play;
    };
    const std::vector<Row> rows = {
        {"the list with an error status", Reply(503, R"(["The game is under maintenance"])"), false},
        {"the list as a reply", Reply(200, R"(["maintenance"])"), false},
        {"another error", Reply(503, R"({"detail":"busy"})"), true},
        {"an empty reply", Reply(200, ""), true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Set before the menu opens, because the ongoing-match check runs as part of that visit.
        _server.Script("GET", "/matches/", row.ongoing);
        ASSERT_NE(OpenMainMenu(), nullptr) << UI::Dump();
        EXPECT_EQ(Interactable("PlayButton"), row.play);
        // Shop has to come back in every row, which shows that the check finished and that only
        // Play was held back.
        EXPECT_TRUE(Interactable("ShopButton"));
        UI::Find<MainMenuScreen>(MENU).DestroyScreen();
        engine().RunFrames(2);
    }
}

TEST_F(MainMenuTest, MaintenanceGoesFromPlannedToRunningToOverOnePopupAtATime) {
    // Planned for one minute from now, two minutes long; then over.
    const std::string window = R"({"start":"2025-01-01T00:01:00","duration":2})";
    // The replies are used up in order: two by the set-up, the third when the start timer ends at
    // 60 s, and the fourth, announcing nothing, when the end timer ends at 180 s. An extra request
    // would shift this order.
    _server.ScriptSequence("GET", "/maintenance/",
                           {Reply(200, window), Reply(200, window), Reply(200, window), Reply(200, "{}")});
    ASSERT_NE(OpenMainMenu(), nullptr);
    auto popups = Popups();
    ASSERT_EQ(popups.size(), 1u) << "the set-up asks twice, one notice shows\n" << UI::Dump();
    EXPECT_NE(popups[0].find("PLANNED"), std::string::npos) << popups[0];
    EXPECT_TRUE(Interactable("PlayButton")) << "a planned maintenance does not stop play";

    engine().RunFor(62.0);  // the start timer ends: the notice goes, the running popup comes
    // Requires exactly one popup, so it stays false while the planned notice is still open beside
    // the running one.
    auto running = [] {
        const auto shown = Popups();
        return shown.size() == 1 && shown[0].find("IN PROGRESS") != std::string::npos;
    };
    EXPECT_TRUE(engine().RunUntil(running, 500)) << UI::Dump();
    EXPECT_EQ(Popups().size(), 1u);
    EXPECT_FALSE(Interactable("PlayButton"));

    // 62 s and 121 s add up to 183 s, just past the end of the window at 180 s.
    engine().RunFor(121.0);  // the end timer ends: the server announces nothing more
    EXPECT_TRUE(engine().RunUntil([] { return Popups().empty(); }, 500)) << UI::Dump();
    EXPECT_TRUE(Interactable("PlayButton"));
}

// Closing the popup and ending the maintenance are separate: Play has to follow the end timer even
// when no popup is left to close.
TEST_F(MainMenuTest, PlayComesBackWhenTheMaintenanceEndsAlsoAfterThePlayerClosedItsPopup) {
    // Running since a minute ago, for two minutes; then over.
    const std::string window = R"({"start":"2024-12-31T23:59:00","duration":2})";
    // Two replies serve the set-up and the third answers the request made when the timer ends. The
    // window runs from 23:59:00 to 00:01:00, so 60 s are left when the menu opens.
    _server.ScriptSequence("GET", "/maintenance/",
                           {Reply(200, window), Reply(200, window), Reply(200, "{}")});
    ASSERT_NE(OpenMainMenu(), nullptr);
    ASSERT_EQ(Popups().size(), 1u) << UI::Dump();
    EXPECT_FALSE(Interactable("PlayButton"));

    // Message popups share the object name ErrorPopup, whatever they announce.
    ASSERT_TRUE(UI::Click("Canvas/Spawn/ErrorPopup/CloseButton"));
    engine().RunFrames(2);
    EXPECT_TRUE(Popups().empty());
    EXPECT_FALSE(Interactable("PlayButton")) << "closing the popup does not end the maintenance";

    engine().RunFor(61.0);  // the end timer ends; the server announces nothing more
    EXPECT_TRUE(engine().RunUntil([] { return Interactable("PlayButton"); }, 500)) << UI::Dump();
    // Two more minutes would reveal a leftover timer that turns Play off again or brings back a
    // popup.
    engine().RunFor(120.0);
    EXPECT_TRUE(Interactable("PlayButton")) << "still on minutes later";
    EXPECT_TRUE(Popups().empty());
}

// Calls the comparison directly, without opening a menu.
TEST_F(MainMenuTest, VersionsCompareAsNumbers) {
    struct Row {
        std::string version, minimum;
        bool current;
    };
    // Parts compare as numbers, so 1.9 is below 1.10.0 although it sorts after it as text. Missing
    // parts are allowed, as in 1.0.1 against 1.0. An empty minimum, or text such as "abc" or "1.x"
    // on either side, counts as current and so never locks a player out.
    const std::vector<Row> rows = {
        {"1.4.2", "1.4.2", true}, {"1.3.9", "1.4.0", false}, {"2.0.0", "1.9.9", true}, {"1.10", "1.9", true},
        {"1.9", "1.10.0", false}, {"0.1.0", "", true},       {"abc", "1.0.0", true},   {"1.0.0", "1.x", true},
        {"1.2.3.4", "1.0", true}, {"1..2", "1.0", true},     {"1.0.1", "1.0", true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.version + " against " + row.minimum);
        EXPECT_EQ(MainMenuMaintenanceHandler::IsVersionAtLeast(row.version, row.minimum), row.current);
    }
}

TEST_F(MainMenuTest, TheSeasonPassButtonAndTheAccountLinkFollowTheRecords) {
    struct Row {
        platform::json::Json stored;
        std::string text;
    };
    // The ultimate flag matters only while the pass is active: the last row sets it on an inactive
    // pass and still expects the inactive text.
    const std::vector<Row> rows = {
        {{{"season_pass_active", true}, {"is_ultimate", true}},
         SeasonPassVisualsHandler::ACTIVE_SEASON_PASS_ULTIMATE_BUTTON_TEXT},
        {{{"season_pass_active", true}}, SeasonPassVisualsHandler::ACTIVE_SEASON_PASS_BUTTON_TEXT},
        {{{"season_pass_active", false}, {"is_ultimate", true}},
         SeasonPassVisualsHandler::INACTIVE_SEASON_PASS_BUTTON_TEXT},
    };
    // Scripted once for all rows, so the linked button is expected each time while the season pass
    // text changes.
    _server.Script("GET", "/user/detail/", Reply(200, R"({"is_connected":true})"));
    for (const Row& row : rows) {
        auto read = platform::json::ReadJson<PlayerOnboardData>(row.stored);
        // Saved before the menu opens, as the button text is checked right after the set-up.
        PlayerOnboardData::SavePlayerOnboardData(*read);
        ASSERT_NE(OpenMainMenu(), nullptr);
        EXPECT_EQ(UI::Find<engine::Text>(std::string(MENU) + "/SeasonPassButton/Label").text(), row.text);
        // The two link buttons exclude each other, so both are checked.
        EXPECT_TRUE(UI::FindObject(std::string(MENU) + "/AccountLinkButton").activeSelf());
        EXPECT_FALSE(UI::FindObject(std::string(MENU) + "/AccountNotLinkButton").activeSelf());
        // The stored rows hold no name; "Ann" is the player that the fixture signed in.
        EXPECT_EQ(UI::ReadText(std::string(MENU) + "/UserInfo"), "Logged in as: Ann");
        UI::Find<MainMenuScreen>(MENU).DestroyScreen();
        engine().RunFrames(2);
    }
}

TEST_F(MainMenuTest, BothAccountLinkButtonsOpenTheAccountLinkScreen) {
    for (const bool linked : {true, false}) {
        SCOPED_TRACE(linked ? "linked" : "not linked");
        _server.Script("GET", "/user/detail/",
                       Reply(200, platform::json::Dump(platform::json::Json{{"is_connected", linked}})));
        ASSERT_NE(OpenMainMenu(), nullptr);
        const std::string button =
            std::string(MENU) + (linked ? "/AccountLinkButton" : "/AccountNotLinkButton");
        // The button pair follows the user detail reply, which may arrive after the menu counts as
        // set up, hence the extra wait before the click.
        ASSERT_TRUE(engine().RunUntil([&] { return UI::FindObject(button).activeSelf(); }, 500))
            << UI::Dump();
        ASSERT_TRUE(UI::Click(button));
        ASSERT_TRUE(RunUntilShown(T::AccountLink, 100)) << UI::Dump();
        engine().RunFrames(2);
        EXPECT_FALSE(UI::TryFindObject(MENU)) << "the main menu closes";
        // Removes the opened screen so that the second pass starts from an empty canvas.
        UI::Find<BaseScreen>("Canvas/Spawn/" + ScreenTemplates::DefaultScreenTemplate(T::AccountLink))
            .DestroyScreen();
        engine().RunFrames(2);
    }
}

// Re-entry by the main menu's ongoing-match check, by the state of the live document and the side.
struct RouteRow {
    // Written unchanged into the state field of the match document.
    std::string state;
    // Whether Ann is the challenger; otherwise she is the opponent.
    bool challenger;
    // The screen that opens, or None.
    T screen = T::None;
    // Whether the combat scene should be loaded. It is checked for every row, so the default also
    // demands that it is not.
    bool combat = false;
    // Set for finished or unreadable matches, where the player stays on the menu with Play on.
    bool menuUsable = false;
};

TEST_F(MainMenuTest, AnOngoingMatchIsReEnteredAtTheStepItsStateNames) {
    // The choosing states depend on the side: with Opponent_Choose the challenger waits while the
    // opponent gets EquippingTwo, and with Challenger_Choose the opponent waits while the
    // challenger gets EquippingOne. The attack and boon rows lead to the combat scene.
    const std::vector<RouteRow> rows = {
        {"Waiting_Accept", true, T::AcceptGame},
        {"Waiting_Accept", false, T::AcceptGame},
        {"Opponent_Choose", true, T::WaitingForOpponent},
        {"Opponent_Choose", false, T::EquippingTwo},
        {"Challenger_Choose", true, T::EquippingOne},
        {"Challenger_Choose", false, T::WaitingForOpponent},
        {"Ready", true, T::WaitingForOpponent},
        {"Ready", false, T::WaitingForOpponent},
        {"Opponent_Choose_Attack", true, T::None, true},
        {"Challenger_Choose_Attack", false, T::None, true},
        {"Opponent_Attack", true, T::None, true},
        {"Challenger_Attack", true, T::None, true},
        {"Choose_Boon", false, T::None, true},
        {"Opponent_Won", true, T::None, false, true},
        {"Challenger_Won", false, T::None, false, true},
        {"Default_Loss", true, T::None, false, true},
        {"Challenger_Surrender", true, T::None, false, true},
        {"Opponent_Surrender", false, T::None, false, true},
        {"None", true, T::None, false, true},
    };
    _server.Script("GET", "/matches/", Reply(200, R"({"match":"m1"})"));
    _server.Script("POST", "/matches/", Reply(200, R"({"match":"m1"})"));
    _server.Script("DELETE", "/matches/", Reply(200, ""));
    for (const RouteRow& row : rows) {
        SCOPED_TRACE(row.state + (row.challenger ? " as challenger" : " as opponent"));
        // Saved anew for each row, because a finished match removes it, as the Challenger_Won row
        // checks.
        PrefsHandler::SaveData("WaitlistData", WaitlistData{std::string("m1")});
        // Puts Ann on the side the row asks for. The document has to exist before the menu opens,
        // as the re-entry waits only briefly for it.
        WriteMatch(row.state, row.challenger ? "Ann" : "Bob", row.challenger ? "Bob" : "Ann");
        // OpenMainMenu does not fit here: many rows replace the menu at once, and its waits for
        // the menu would run to their limits.
        Canvas()->ShowScreen(T::MainMenu);
        // Stops at whichever outcome comes first, even a wrong one such as an unexpected combat
        // scene, and leaves the verdict to the checks below.
        engine().RunUntil(
            [&] {
                return (row.screen != T::None && Shown(row.screen)) ||
                       engine::SceneManager::GetSceneByName(COMBAT_SCENE).isLoaded() ||
                       (row.menuUsable && UI::TryFindObject(MENU) && Interactable("PlayButton"));
            },
            // The document comes from the database's worker thread, while the re-entry waits
            // 0.5 s of game time for it: frames wait for the worker long enough on a busy machine.
            3000, std::chrono::milliseconds(20));
        engine().RunFrames(3);

        if (row.screen != T::None) {
            EXPECT_TRUE(Shown(row.screen)) << UI::Dump();
        }
        EXPECT_EQ(engine::SceneManager::GetSceneByName(COMBAT_SCENE).isLoaded(), row.combat);
        if (row.menuUsable) {
            ASSERT_TRUE(UI::TryFindObject(MENU));
            EXPECT_TRUE(Interactable("PlayButton"));
            EXPECT_TRUE(Interactable("ShopButton"));
        }
        if (row.state == "Challenger_Won") {
            EXPECT_FALSE(PrefsHandler::TryLoadData<WaitlistData>("WaitlistData"));
        }
        if (row.state == "None") {
            EXPECT_FALSE(Popups().empty()) << "a match that cannot be read says so";
        }

        // Back to the menu for the next row.
        UnloadScenes();
        // Only the combat rows leave this scene loaded, and a leftover would end the next row's
        // wait at once.
        if (engine::SceneManager::GetSceneByName(COMBAT_SCENE).isLoaded())
            engine::SceneManager::UnloadSceneAsync(COMBAT_SCENE);
        // The unload is asynchronous, so it gets a few frames before the menu is loaded again.
        engine().RunFrames(3);
        LoadMenu();
    }
}

}  // namespace
}  // namespace vxc::testing

namespace vxc::testing {
namespace {

// Every arrival on the main menu fetches the arena rewards, and the server lists a reward until
// it is acknowledged; the popups wait for the main menu, outliving the menu that fetched them.
TEST_F(MainMenuTest, OneArenaRewardShowsOnePopupHoweverOftenTheMenuIsReached) {
    // Registers a bare popup under the real template name. The created object carries the same
    // name, which is what the counting below looks for.
    engine::Templates::Register(
        ScreenManager::BATTLE_ARENA_REWARD_POPUP, [](engine::GameObject& holder) -> engine::GameObject& {
            auto& root = engine::GameObject::Create(ScreenManager::BATTLE_ARENA_REWARD_POPUP, &holder, true);
            root.AddComponent<ProbeArenaRewardPopup>();
            return root;
        });
    const std::string reward = R"([{"uid":"r-1","xp":40,"eggs_common":1}])";
    const std::string popup = std::string("Canvas/Spawn/") + ScreenManager::BATTLE_ARENA_REWARD_POPUP;
    const std::string shop = "Canvas/Spawn/" + ScreenTemplates::DefaultScreenTemplate(T::Shop);
    // Counts popups the player could see, leaving out hidden ones and those already marked for
    // destruction.
    auto shown = [&] {
        int count = 0;
        engine::GameObject& spawn = UI::FindObject("Canvas/Spawn");
        for (int i = 0; i < spawn.childCount(); ++i) {
            engine::GameObject& child = spawn.GetChild(i);
            count += child.name() == ScreenManager::BATTLE_ARENA_REWARD_POPUP && child.activeSelf() &&
                     !child.IsDestroyRequested();
        }
        return count;
    };
    // Goes to the shop and back, which makes a new menu and so a new reward fetch. A failed ASSERT
    // in here leaves only the lambda, not the test.
    auto visitTheShop = [&] {
        ASSERT_TRUE(
            engine().RunUntil([] { return UI::TryFindObject(MENU) && Interactable("ShopButton"); }, 3000));
        ASSERT_TRUE(UI::Click(std::string(MENU) + "/ShopButton"));
        ASSERT_TRUE(engine().RunUntil([&] { return UI::TryFindObject(shop) != nullptr; }, 100));
        engine().RunFrames(2);
        ASSERT_TRUE(UI::Click(shop + "/BackButton"));
        ASSERT_TRUE(engine().RunUntil([] { return UI::TryFindObject(MENU) != nullptr; }, 100));
    };
    // The argument is the total number of reward requests since the test began, not those of this
    // visit: 2 after the first return, then 3 and 4.
    auto settle = [&](int fetches) {
        engine().RunUntil([&] { return CountSent("GET", "/matches/battle-arenas/results/") >= fetches; },
                          3000);
        engine().RunUntil(
            [] {
                auto* menu = UI::TryFind<MainMenuScreen>(MENU);
                return menu && menu->IsSetUp();
            },
            3000);
        engine().RunFrames(3);
    };

    // The player leaves the menu while the reward's reply is on its way; the reply lands meanwhile.
    ScriptedReply late = Reply(200, reward);
    // Long enough for the click to Shop to come before the reply.
    late.delay = std::chrono::milliseconds(300);
    _server.Script("GET", "/matches/battle-arenas/results/", late);
    Canvas()->ShowScreen(T::MainMenu);
    ASSERT_TRUE(
        engine().RunUntil([&] { return CountSent("GET", "/matches/battle-arenas/results/") == 1; }, 3000));
    ASSERT_TRUE(
        engine().RunUntil([] { return UI::TryFindObject(MENU) && Interactable("ShopButton"); }, 3000));
    ASSERT_TRUE(UI::Click(std::string(MENU) + "/ShopButton"));
    // The condition is never true, so all 30 frames run; at 20 ms each that is about 600 ms, twice
    // the reply's delay.
    engine().RunUntil([] { return false; }, 30, std::chrono::milliseconds(20));
    EXPECT_EQ(shown(), 0) << "not over the shop";
    // Later fetches answer without delay but list the same uid, so the reward reaches the client
    // twice and must still give one popup.
    _server.Script("GET", "/matches/battle-arenas/results/", Reply(200, reward));
    ASSERT_TRUE(UI::Click(shop + "/BackButton"));
    settle(2);
    EXPECT_EQ(shown(), 1) << UI::Dump();

    // Back on the menu while the popup is still open: still one.
    visitTheShop();
    settle(3);
    EXPECT_EQ(shown(), 1) << UI::Dump();

    // Closed without being acknowledged, it shows again at the next arrival: once.
    UI::Find<ProbeArenaRewardPopup>(popup).Close();
    // Lets the closed popup leave the canvas before it is counted.
    engine().RunFrames(3);
    EXPECT_EQ(shown(), 0);
    visitTheShop();
    settle(4);
    EXPECT_EQ(shown(), 1) << UI::Dump();
}

}  // namespace
}  // namespace vxc::testing
