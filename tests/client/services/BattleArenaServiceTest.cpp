/*
 * Checks the arena service against a scripted server: its requests and error texts, which
 * leaderboard links it follows, what it stores and announces, and how rewards turn into popups.
 * The service takes a callback that refreshes the eggs, and the fixture replaces it with a
 * counter, so a test can tell whether and when an acknowledgement ran it. A table covers the
 * single calls; the later tests follow state over several calls, such as a list with its season
 * timer or a page kept after an error. The popup test also needs templates and a loaded menu scene
 * in place before its request is sent.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "client/services/BattleArenaService.h"
#include "core/common/GlobalConstants.h"
#include "core/screens/IBattleArenaRewardPopup.h"
#include "core/screens/Popup.h"
#include "core/screens/ScreenManager.h"
#include "core/screens/ScreenTemplates.h"
#include "core/state/DataEvents.h"
#include "core/state/LocalDataStorage.h"
#include "core/state/ScreenEvents.h"
#include "core/timers/TimerManager.h"
#include "engine/Event.h"
#include "engine/SceneManager.h"
#include "engine/Templates.h"
#include "engine/ui/Text.h"
#include "engine/ui/UI.h"
#include "menu/MenuCanvasController.h"
#include "tests/client/services/ServiceFixture.h"

namespace vxc::testing {
namespace {

using engine::LogLevel;
using engine::Task;

// The id under which the season timer is looked up; it has to match the one the service registers,
// or the checks for a missing timer would pass for the wrong reason.
constexpr char SEASON_END[] = "BattleArenaSeasonEnd";

class BattleArenaServiceTest : public ServiceFixture {
protected:
    BattleArenaService Arenas() {
        // The count goes up when the refresh task runs, and the co_return makes the lambda a
        // coroutine that yields a Task<void>. It captures this, so the service must not outlive
        // the test object.
        return BattleArenaService(_server.BaseUrl(), false, _network.Transport(), [this]() -> Task<void> {
            ++_eggRefreshes;
            co_return;
        });
    }
    GameData& Game() { return *LocalDataStorage::Instance()->GameData; }
    // Yields null when no such timer is registered, which the tests use as the sign that the
    // season timer is gone.
    Timer* SeasonEndTimer() {
        return TimerManager::Instance()->GetTimerById(TimerType::BattleArena, SEASON_END);
    }

    // Shared by the services that Arenas() makes within a test, so the table loop sets it back to
    // 0 before each row.
    int _eggRefreshes = 0;
};

// One table case, filled by designated initializers in declaration order. Beyond the request and
// error it states the query string and how many egg refreshes the call must cause.
struct Row {
    std::string name{};
    std::function<Task<void>(const BattleArenaService&, BaseService::OnError)> run{};
    // Arenas and rewards are read as lists, so an empty list is the harmless default; the
    // leaderboard cases that send a request give an object instead.
    ScriptedReply reply = Reply(200, "[]");
    // The request the server must see; no verb: nothing is sent.
    std::string verb{};
    std::string path{};
    // Held apart from the path: a link ending in leaderboard/?page=2 is expected as that path plus
    // the query page=2.
    std::string query{};
    std::string body{};
    // What onError receives; empty: no error.
    std::string error{};
    int eggRefreshes = 0;
};

TEST_F(BattleArenaServiceTest, EachOperationSendsItsRequestAndReportsItsFailures) {
    // Known only once the server runs, so the links are put together here and copied into the
    // lambdas that need them.
    const std::string base = _server.BaseUrl();
    const std::vector<Row> rows = {
        {.name = "arenas",
         .run = [](auto& s, auto onError) { return s.GetBattleArenaData(nullptr, onError); },
         .verb = "GET",
         .path = "/matches/battle-arenas/"},
        {.name = "arenas, error status",
         .run = [](auto& s, auto onError) { return s.GetBattleArenaData(nullptr, onError); },
         .reply = Reply(500, "[]"),
         .verb = "GET",
         .path = "/matches/battle-arenas/",
         .error = "[BattleArenaService] GetBattleArenaData: Request failed with HTTP status 500"},
        {.name = "leaderboard page 0 on the base URL",
         .run = [](auto& s, auto onError) { return s.GetBattleArenaLeaderboard(0, 0, "", nullptr, onError); },
         .reply = Reply(200, "{}"),
         .verb = "GET",
         .path = "/matches/battle-arenas/leaderboard/"},
        {.name = "leaderboard page 2 follows the link as it is",
         .run =
             [base](auto& s, auto onError) {
                 // From page 1 on, the link passed in decides the address. The 50 given as the
                 // second argument does not show up in the expected query, which stays page=2.
                 return s.GetBattleArenaLeaderboard(
                     2, 50, base + "/matches/battle-arenas/leaderboard/?page=2", nullptr, onError);
             },
         .reply = Reply(200, "{}"),
         .verb = "GET",
         .path = "/matches/battle-arenas/leaderboard/",
         .query = "page=2"},
        {.name = "a link without a trailing slash is not mended",
         .run =
             [base](auto& s, auto onError) {
                 // The request must arrive at /lb and not /lb/, because a link is followed exactly
                 // as the server gave it.
                 return s.GetBattleArenaLeaderboard(1, 50, base + "/lb", nullptr, onError);
             },
         .reply = Reply(200, "{}"),
         .verb = "GET",
         .path = "/lb"},
        {.name = "a link on the server's host under another scheme and port loads on the base URL",
         .run =
             [](auto& s, auto onError) {
                 // The link names no port, so the request can reach the test server only by taking
                 // scheme and port from the base URL. Path and query still come from the link: /lb
                 // with page=3.
                 return s.GetBattleArenaLeaderboard(2, 0, "http://127.0.0.1/lb?page=3", nullptr, onError);
             },
         .reply = Reply(200, "{}"),
         .verb = "GET",
         .path = "/lb",
         .query = "page=3"},
        {.name = "a later page without a link sends nothing",
         .run = [](auto& s, auto onError) { return s.GetBattleArenaLeaderboard(3, 0, "", nullptr, onError); },
         .error = "[BattleArenaService] GetBattleArenaLeaderboard: Response is empty"},
        {.name = "a link to another host is not followed",
         .run =
             [](auto& s, auto onError) {
                 // The case has no verb, so the host check must refuse the link before a request
                 // goes out. Names under .invalid are reserved and never resolve.
                 return s.GetBattleArenaLeaderboard(2, 0, "http://elsewhere.invalid/lb/?page=2", nullptr,
                                                    onError);
             },
         .error = "[BattleArenaService] GetBattleArenaLeaderboard: Next page link is not on the game server"},
        {.name = "rewards",
         .run = [](auto& s, auto onError) { return s.GetBattleArenaReward(nullptr, onError); },
         .verb = "GET",
         .path = "/matches/battle-arenas/results/"},
        {.name = "rewards, null",
         .run = [](auto& s, auto onError) { return s.GetBattleArenaReward(nullptr, onError); },
         .reply = Reply(200, "null"),
         .verb = "GET",
         .path = "/matches/battle-arenas/results/",
         .error = "[BattleArenaService] GetBattleArenaReward: Deserialized object is null"},
        {.name = "rewards, not a list",
         .run = [](auto& s, auto onError) { return s.GetBattleArenaReward(nullptr, onError); },
         .reply = Reply(200, R"({"uid":"r1"})"),
         .verb = "GET",
         .path = "/matches/battle-arenas/results/",
         .error = "[BattleArenaService] GetBattleArenaReward: JSON deserialization failed - {*}"},
        {.name = "ack patches with no body and refreshes the eggs",
         .run = [](auto& s, auto onError) { return s.AckBattleArenaReward("r1", nullptr, onError); },
         .reply = Reply(200, ""),
         .verb = "PATCH",
         .path = "/matches/battle-arenas/results/r1/ack/",
         .eggRefreshes = 1},
        {.name = "ack reports an error status after refreshing the eggs",
         .run = [](auto& s, auto onError) { return s.AckBattleArenaReward("r1", nullptr, onError); },
         .reply = Reply(500, R"({"detail":"gone"})"),
         .verb = "PATCH",
         .path = "/matches/battle-arenas/results/r1/ack/",
         .error = "[BattleArenaService] AckBattleArenaReward: Request failed with HTTP status 500",
         .eggRefreshes = 1},
        {.name = "ack reports a failed exchange after refreshing the eggs",
         .run = [](auto& s, auto onError) { return s.AckBattleArenaReward("r1", nullptr, onError); },
         .reply = CutShort(200, R"({"acknowledged":true})"),
         .verb = "PATCH",
         .path = "/matches/battle-arenas/results/r1/ack/",
         .error = "[BattleArenaService] AckBattleArenaReward: Request failed: {*}",
         .eggRefreshes = 1},
        {.name = "ack without a uid sends nothing",
         .run = [](auto& s, auto onError) { return s.AckBattleArenaReward("", nullptr, onError); },
         .error = "[BattleArenaService] AckBattleArenaReward: Uid cannot be null or empty."},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const std::size_t sentBefore = _server.RequestCount();
        // Reset per row, because the expected number of refreshes is per call and not a running
        // total.
        _eggRefreshes = 0;
        if (!row.verb.empty()) _server.Script(row.verb, row.path, row.reply);
        std::vector<std::string> errors;
        // A named service stays alive, together with its refresh callback, until Await has
        // finished the task.
        const BattleArenaService service = Arenas();
        Await(row.run(service, [&](const std::string& e) { errors.push_back(e); }));
        ExpectExchange(row, sentBefore, errors);
        // The acknowledgements that send a request expect 1 here, even when it fails; the one
        // without a uid expects 0, as it stops before both the request and the refresh.
        EXPECT_EQ(_eggRefreshes, row.eggRefreshes);
    }
}

TEST_F(BattleArenaServiceTest, ArenasAreStoredWithTheirSeasonTimerAndKeptOnAFailure) {
    int changes = 0;
    engine::Subscription counting(DataEvents::OnBattleArenasDataChanged,
                                  [&](const std::optional<std::vector<BattleArenaData>>&) { ++changes; });
    // One reply for each of the three fetches below. The 2099 end date keeps the season open, so
    // the first list needs a timer.
    _server.ScriptSequence(
        "GET", "/matches/battle-arenas/",
        {Reply(200, R"([{"uid":"a1","start_at":"2020-01-01T00:00:00Z","end_at":"2099-01-01T00:00:00Z"}])"),
         Reply(503, "[]"), Reply(200, "[]")});
    const BattleArenaService service = Arenas();
    std::vector<std::size_t> delivered;
    // Records the length of each delivered list, so the final comparison shows how often the
    // callback ran as well as what it got.
    auto onSuccess = [&](const std::shared_ptr<std::vector<BattleArenaData>>& list) {
        delivered.push_back(list->size());
    };

    Await(service.GetBattleArenaData(onSuccess));
    ASSERT_TRUE(Game().GetBattleArenasData()->BattleArenas);
    EXPECT_EQ(Game().GetBattleArenasData()->BattleArenas->at(0).UID, "a1");
    EXPECT_NE(SeasonEndTimer(), nullptr);

    Await(service.GetBattleArenaData(onSuccess));  // the failure keeps list and timer
    // The 503 came with a readable empty list, so a size still at 1 shows that the body of a
    // failed reply was not stored.
    EXPECT_EQ(Game().GetBattleArenasData()->BattleArenas->size(), 1u);
    EXPECT_NE(SeasonEndTimer(), nullptr);
    EXPECT_EQ(changes, 1);

    Await(service.GetBattleArenaData(onSuccess));  // an empty list clears both
    EXPECT_TRUE(Game().GetBattleArenasData()->BattleArenas->empty());
    // The timer is looked up after a frame has run, so its removal may take until then to show.
    engine().RunFrames(1);
    EXPECT_EQ(SeasonEndTimer(), nullptr);
    // Two announcements for three fetches: the failed one in the middle raises none.
    EXPECT_EQ(changes, 2);
    // Length 1 from the first reply and 0 from the third. An empty list is a success and is
    // delivered; the failure in between adds no entry.
    EXPECT_EQ(delivered, (std::vector<std::size_t>{1, 0}));
}

TEST_F(BattleArenaServiceTest, EachLeaderboardPageReplacesTheStoredOneAndAnErrorBodyStoresNothing) {
    int changes = 0;
    engine::Subscription counting(DataEvents::OnBattleArenaLeaderboardDataChanged,
                                  [&](const std::shared_ptr<LeaderboardData>&) { ++changes; });
    const std::string next = _server.BaseUrl() + "/matches/battle-arenas/leaderboard/?page=2";
    // The first raw string ends right after the opening quote of the next value and the second
    // begins with its closing quote, so the link lands between them as a JSON string.
    _server.Script("GET", "/matches/battle-arenas/leaderboard/",
                   Reply(200, R"({"rank":4,"score":90,"paginator":{"next":")" + next + R"(","current":1}})"));
    const BattleArenaService service = Arenas();

    Await(service.GetBattleArenaLeaderboard(0, 0, ""));
    // Holding the pointer keeps the first page alive, so the identity check after the second call
    // cannot be fooled by a reused address.
    const std::shared_ptr<LeaderboardData> first = Game().GetBattleArenaLeaderboardData();
    EXPECT_EQ(first->Rank, 4);
    EXPECT_EQ(first->Paginator.Next, next);

    // The link taken from the first page leads to this same path, so the new script answers the
    // second call. Its body has rank 1, which would replace the stored 4 if an error reply were
    // parsed and kept.
    _server.Script("GET", "/matches/battle-arenas/leaderboard/", Reply(404, R"({"rank":1})"));
    Await(service.GetBattleArenaLeaderboard(2, 0, *first->Paginator.Next));
    EXPECT_EQ(Game().GetBattleArenaLeaderboardData(), first);
    EXPECT_EQ(changes, 1);
}

// Stands in for the collection's reward popup, which ScreenManager finds by its interface.
class ProbeRewardPopup : public Popup, public IBattleArenaRewardPopup {
public:
    // Writes the XP where the test can read it back by path, which tells the two popups apart: 11
    // becomes "11 XP".
    void Init(const BattleArenaRewards& rewards) override {
        engine::UI::Find<engine::Text>(gameObject(), "XPText").SetText(std::to_string(rewards.XP) + " XP");
    }
};

TEST_F(BattleArenaServiceTest, EachRewardOpensItsPopupInListOrderOnTheMainMenu) {
    // The templates have to be registered before the scene loads, since the scene's builder
    // instantiates the menu canvas by template name.
    ScreenTemplates::Register();
    MenuCanvasController::RegisterTemplate();
    engine::Templates::Register(
        ScreenManager::BATTLE_ARENA_REWARD_POPUP, [](engine::GameObject& holder) -> engine::GameObject& {
            // The root carries the name the reward screen is created under, and XPText is added
            // beneath it because Init looks the text up from the popup's own object.
            auto& root = engine::GameObject::Create(ScreenManager::BATTLE_ARENA_REWARD_POPUP, &holder, true);
            root.AddComponent<ProbeRewardPopup>();
            ScreenTemplates::AddText(root, "XPText");
            return root;
        });
    RegisterClientScenes(
        {{MENU_SCENE, [] { engine::Templates::Instantiate(MenuCanvasController::TEMPLATE_NAME); }}});
    auto load = engine::SceneManager::LoadSceneAsync(MENU_SCENE, engine::LoadSceneMode::Additive);
    ASSERT_TRUE(load);
    // Loading takes place over frames, so they are run until the operation reports that it is
    // done.
    ASSERT_TRUE(engine().RunUntil([&] { return load->isDone(); }));
    engine().RunFrame();
    // Announces the main menu as the open screen, the state in which this test expects the popups;
    // a further frame follows before the request is made.
    ScreenEvents::OnGameScreenOpenedInvoke(GameScreenType::MainMenu);
    engine().RunFrame();

    _server.Script("GET", "/matches/battle-arenas/results/",
                   Reply(200, R"([{"uid":"r1","tier":"gold","xp":11},{"uid":"r2","xp":22}])"));
    std::vector<std::string> uids;
    Await(Arenas().GetBattleArenaReward([&](const std::shared_ptr<std::vector<BattleArenaRewards>>& list) {
        for (const auto& reward : *list) uids.push_back(reward.UID);
    }));
    engine().RunFrame();
    EXPECT_EQ(uids, (std::vector<std::string>{"r1", "r2"}));
    // Both popups have the same name under Spawn, so the second is addressed with [1]. Reading 11
    // before 22 proves that they follow the order of the list.
    EXPECT_EQ(engine::UI::ReadText("Canvas/Spawn/BattleArenaRewardScreen/XPText"), "11 XP")
        << engine::UI::Dump();
    EXPECT_EQ(engine::UI::ReadText("Canvas/Spawn/BattleArenaRewardScreen[1]/XPText"), "22 XP");
    EXPECT_TRUE(Logged(LogLevel::Error).empty());
}

TEST_F(BattleArenaServiceTest, AckCallsOnSuccessOnlyAfterTheEggsRefresh) {
    _server.Script("PATCH", "/matches/battle-arenas/results/r1/ack/", Reply(200, ""));
    // Starts at -1 to keep two failures apart: -1 at the end means onSuccess never ran, 0 means it
    // ran before the refresh.
    int refreshesSeen = -1;
    Await(Arenas().AckBattleArenaReward("r1", [&] { refreshesSeen = _eggRefreshes; }));
    EXPECT_EQ(refreshesSeen, 1);
}

TEST_F(BattleArenaServiceTest, AFaultingEggsRefreshReportsInsteadOfSucceeding) {
    _server.Script("PATCH", "/matches/battle-arenas/results/r1/ack/", Reply(200, ""));
    // Here the refresh throws when it is awaited; the unreachable co_return is what makes the
    // lambda a coroutine.
    const BattleArenaService service(_server.BaseUrl(), false, _network.Transport(), []() -> Task<void> {
        throw std::runtime_error("eggs down");
        co_return;
    });
    bool succeeded = false;
    std::vector<std::string> errors;
    Await(service.AckBattleArenaReward(
        "r1", [&] { succeeded = true; }, [&](const std::string& e) { errors.push_back(e); }));
    // The server accepted the acknowledgement, but success is reported after the refresh, so a
    // fault there leaves onError as the sole outcome.
    EXPECT_FALSE(succeeded);
    ExpectTexts({"[BattleArenaService] AckBattleArenaReward: JSON deserialization failed - eggs down"},
                errors);
}

}  // namespace
}  // namespace vxc::testing
