/*
 * Checks the fetches of CommonService: the request each one sends, the record it stores and
 * yields, and what happens when the reply is bad. A table test runs one operation per row against
 * the scripted server and compares the exchange with the row. The later tests follow the shared
 * LocalDataStorage records across several replies, counting change events to show when a record
 * was replaced. Because storage is shared, they compare pointers: a failed fetch must leave the
 * very same record in place.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "client/services/CommonService.h"
#include "core/state/DataEvents.h"
#include "core/state/LocalDataStorage.h"
#include "core/timers/TimerManager.h"
#include "engine/Event.h"
#include "tests/client/services/ServiceFixture.h"

namespace vxc::testing {
namespace {

using engine::LogLevel;
using engine::Task;

class CommonServiceTest : public ServiceFixture {
protected:
    // Builds a new service on each call, so what carries over between calls in these tests lives
    // in the storage and the server, not in the service.
    CommonService Common() const { return CommonService(_server.BaseUrl(), false, _network.Transport()); }
    GameData& Game() { return *LocalDataStorage::Instance()->GameData; }
    PlayerData& Player() { return *LocalDataStorage::Instance()->PlayerData; }
};

// One table entry. The defaults let a row name only what differs, such as a plain 200 reply with
// an empty object. Designated initializers must follow declaration order, so moving a field here
// means reordering the rows that set it.
struct Row {
    std::string name{};
    // Runs the operation; true when it yielded a record.
    std::function<Task<bool>(const CommonService&, BaseService::OnError)> run{};
    ScriptedReply reply = Reply(200, "{}");
    // The request the server must see; no verb: nothing is sent.
    std::string verb{};
    std::string path{};
    std::string query{};
    std::string body{};
    // What onError receives; empty: no error.
    std::string error{};
};

// Reduces fetches with different record types to one Task<bool>, so that a single run signature
// fits every row. A null record becomes false.
template <class T>
Task<bool> Yielded(Task<std::shared_ptr<T>> task) {
    co_return (co_await task) != nullptr;
}

TEST_F(CommonServiceTest, EachOperationSendsItsRequestAndReportsItsFailures) {
    const std::string base = _server.BaseUrl();
    // The rows for one operation vary the reply: error status, empty body, JSON null and wrong
    // shape each have their own text. An object reply without fields is still a valid record,
    // which is why the default reply yields one.
    const std::vector<Row> rows = {
        {.name = "profile",
         .run = [](auto& s, auto onError) { return Yielded(s.GetProfile(nullptr, onError)); },
         .verb = "GET",
         .path = "/user/profile/"},
        {.name = "profile, error status",
         .run = [](auto& s, auto onError) { return Yielded(s.GetProfile(nullptr, onError)); },
         .reply = Reply(401, R"({"detail":"expired"})"),
         .verb = "GET",
         .path = "/user/profile/",
         .error = "[CommonService] GetProfile: Request failed with HTTP status 401"},
        {.name = "profile, empty reply",
         .run = [](auto& s, auto onError) { return Yielded(s.GetProfile(nullptr, onError)); },
         .reply = Reply(200, ""),
         .verb = "GET",
         .path = "/user/profile/",
         .error = "[CommonService] GetProfile: Response is empty"},
        {.name = "profile, null",
         .run = [](auto& s, auto onError) { return Yielded(s.GetProfile(nullptr, onError)); },
         .reply = Reply(200, "null"),
         .verb = "GET",
         .path = "/user/profile/",
         .error = "[CommonService] GetProfile: Deserialized object is null"},
        {.name = "profile, wrong shape",
         .run = [](auto& s, auto onError) { return Yielded(s.GetProfile(nullptr, onError)); },
         .reply = Reply(200, R"({"trophies":5})"),
         .verb = "GET",
         .path = "/user/profile/",
         .error = "[CommonService] GetProfile: JSON deserialization failed - {*}"},
        {.name = "daily tasks",
         .run = [](auto& s, auto onError) { return Yielded(s.GetDailyTasks(nullptr, onError)); },
         .verb = "GET",
         .path = "/daily-tasks/"},
        {.name = "timer variables",
         .run = [](auto& s, auto onError) { return Yielded(s.GetTimerVariables(nullptr, onError)); },
         .verb = "GET",
         .path = "/maintenance/variables/"},
        {.name = "maintenance",
         .run = [](auto& s, auto onError) { return Yielded(s.GetMaintenanceInfo(nullptr, onError)); },
         .verb = "GET",
         .path = "/maintenance/"},
        {.name = "maintenance, error status",
         .run = [](auto& s, auto onError) { return Yielded(s.GetMaintenanceInfo(nullptr, onError)); },
         .reply = Reply(500, R"({"duration":5})"),
         .verb = "GET",
         .path = "/maintenance/",
         .error = "[CommonService] GetMaintenanceInfo: Request failed with HTTP status 500"},
        {.name = "leaderboard page 0 on the base URL, no body",
         .run = [](auto& s, auto onError) { return Yielded(s.GetLeaderboard(0, 100, "", nullptr, onError)); },
         .verb = "GET",
         .path = "/matches/leaderboard/"},
        {.name = "leaderboard page 0 ignores a link",
         .run =
             [](auto& s, auto onError) {
                 // Page 0 goes to the service's own leaderboard path, so the foreign link is
                 // neither followed nor reported as an error.
                 return Yielded(s.GetLeaderboard(0, 100, "http://elsewhere.invalid/x/", nullptr, onError));
             },
         .verb = "GET",
         .path = "/matches/leaderboard/"},
        {.name = "leaderboard page 2 follows the link unchanged",
         .run =
             [base](auto& s, auto onError) {
                 // For a later page the link supplies the query, so page=2&page_size=100 must
                 // reach the server as written.
                 return Yielded(s.GetLeaderboard(2, 100, base + "/matches/leaderboard/?page=2&page_size=100",
                                                 nullptr, onError));
             },
         .verb = "GET",
         .path = "/matches/leaderboard/",
         .query = "page=2&page_size=100"},
        {.name = "a link on the server's host under another scheme and port loads on the base URL",
         .run =
             [](auto& s, auto onError) {
                 // Only the host has to match. The scheme and port of the link are replaced by
                 // those of the base URL, while its path and page=3 are kept; otherwise the
                 // request would not reach the scripted server.
                 return Yielded(s.GetLeaderboard(2, 100, "https://127.0.0.1:1/matches/leaderboard/?page=3",
                                                 nullptr, onError));
             },
         .verb = "GET",
         .path = "/matches/leaderboard/",
         .query = "page=3"},
        {.name = "a later page without a link sends nothing",
         .run = [](auto& s, auto onError) { return Yielded(s.GetLeaderboard(1, 100, "", nullptr, onError)); },
         .error = "[CommonService] GetLeaderboard: Response is empty"},
        {.name = "a link to another host is not followed",
         .run =
             [](auto& s, auto onError) {
                 // The path is the right one and only the host differs, so this row fails if the
                 // host check is dropped.
                 return Yielded(s.GetLeaderboard(
                     2, 100, "http://elsewhere.invalid/matches/leaderboard/?page=2", nullptr, onError));
             },
         .error = "[CommonService] GetLeaderboard: Next page link is not on the game server"},
        {.name = "a link that is no address is not followed",
         .run =
             [](auto& s, auto onError) {
                 // A relative path has no host to compare, so it is refused with the same text as
                 // a foreign host, even though the path itself exists on the server.
                 return Yielded(s.GetLeaderboard(2, 100, "/matches/leaderboard/?page=2", nullptr, onError));
             },
         .error = "[CommonService] GetLeaderboard: Next page link is not on the game server"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The server collects requests across all rows. The count taken here separates this row's
        // request from the earlier ones, and lets a row without a verb prove that nothing was
        // sent.
        const std::size_t sentBefore = _server.RequestCount();
        if (!row.verb.empty()) _server.Script(row.verb, row.path, row.reply);
        std::vector<std::string> errors;
        const CommonService service = Common();
        const bool yielded = Await(row.run(service, [&](const std::string& e) { errors.push_back(e); }));
        ExpectExchange(row, sentBefore, errors);
        // A record and an error exclude each other: a row yields a record exactly when it expects
        // no error text.
        EXPECT_EQ(yielded, row.error.empty());
    }
}

TEST_F(CommonServiceTest, TheProfileIsStoredBeforeOnSuccessAndKeptOnAnErrorBody) {
    int changes = 0;
    // The subscription counts for as long as this object is in scope, so it covers all three
    // fetches below.
    engine::Subscription counting(DataEvents::OnPlayerProfileDataChanged,
                                  [&](const std::shared_ptr<PlayerProfileData>&) { ++changes; });
    // The replies are served in order. The two error bodies are shaped like profiles, so a service
    // that parsed them without looking at the status would overwrite the first one.
    _server.ScriptSequence("GET", "/user/profile/",
                           {Reply(200, R"({"trophies":[{}],"emotes":[],"borders":[]})"),
                            Reply(401, R"({"trophies":[]})"), Reply(500, R"({"emotes":[]})")});
    const CommonService service = Common();
    bool storedFirst = false;
    const auto first = Await(service.GetProfile([&](const std::shared_ptr<PlayerProfileData>& profile) {
        // The comparison runs inside the callback, which proves that the profile is already in
        // storage when onSuccess is called.
        storedFirst = Player().GetPlayerProfileData() == profile;
    }));
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(storedFirst);
    EXPECT_EQ(first->Trophies.size(), 1u);

    // These two calls use up the 401 and 500 replies, and they also show that both callbacks can
    // be left out.
    for (int i = 0; i < 2; ++i) EXPECT_EQ(Await(service.GetProfile()), nullptr);
    EXPECT_EQ(Player().GetPlayerProfileData(), first);
    // One event for three fetches: the failed ones neither store nor announce anything.
    EXPECT_EQ(changes, 1);
}

TEST_F(CommonServiceTest, MaintenanceIsStoredAndYieldedAsOneRecordAfterASingleAttempt) {
    int changes = 0;
    engine::Subscription counting(DataEvents::OnMaintenanceDataChanged,
                                  [&](const std::shared_ptr<MaintenanceData>&) { ++changes; });
    _server.Script("GET", "/maintenance/",
                   Reply(200, R"({"start":"2030-05-01T10:00:00Z","duration":30,"min_version":"1.2.3"})"));
    std::shared_ptr<MaintenanceData> delivered;
    const auto record =
        Await(Common().GetMaintenanceInfo([&](const std::shared_ptr<MaintenanceData>& m) { delivered = m; }));
    ASSERT_NE(record, nullptr);
    // Caller, callback and storage must share one object, not equal copies.
    EXPECT_EQ(record, delivered);
    EXPECT_EQ(record, Game().GetMaintenanceData());
    EXPECT_EQ(record->Duration, 30);
    EXPECT_EQ(record->MinVersion, "1.2.3");
    EXPECT_EQ(changes, 1);

    // A network fault is not retried here, while the other fetches try three times.
    FaultyTransport network;
    // Three failures are queued although one send is expected. If this fetch retried, Sends would
    // be above 1 and the check below would catch it.
    network.FailNext(3, "NetworkError: down");
    std::vector<std::string> errors;
    const CommonService faulty(_server.BaseUrl(), false, network.Transport());
    EXPECT_EQ(Await(faulty.GetMaintenanceInfo(nullptr, [&](const std::string& e) { errors.push_back(e); })),
              nullptr);
    EXPECT_EQ(network.Sends(), 1);
    // When no reply arrives at all, the fetch reports the same text as for an empty body.
    ExpectTexts({"[CommonService] GetMaintenanceInfo: Response is empty"}, errors);
    // The record stored by the earlier successful fetch survives the network fault.
    EXPECT_EQ(Game().GetMaintenanceData(), record);

    FaultyTransport retried;
    // Two failures leave the third and last attempt to reach the server, so the profile arrives
    // and Sends is 3.
    retried.FailNext(2, "NetworkError: down");
    _server.Script("GET", "/user/profile/", Reply(200, "{}"));
    EXPECT_NE(Await(CommonService(_server.BaseUrl(), false, retried.Transport()).GetProfile()), nullptr);
    EXPECT_EQ(retried.Sends(), 3);
}

TEST_F(CommonServiceTest, EachLeaderboardPageReplacesTheStoredOneAndAnErrorBodyStoresNothing) {
    int changes = 0;
    engine::Subscription counting(DataEvents::OnLeaderboardDataChanged,
                                  [&](const std::shared_ptr<LeaderboardData>&) { ++changes; });
    // The link is built on the server's own base URL, since a link to another host would be
    // refused before sending.
    const std::string next = _server.BaseUrl() + "/matches/leaderboard/?page=2";
    _server.Script("GET", "/matches/leaderboard/",
                   Reply(200, R"({"rank":4,"score":90,"paginator":{"next":")" + next + R"(","current":1}})"));
    const CommonService service = Common();
    // The battle arena board is a separate record. Its pointer is kept to show that loading the
    // general board leaves it alone.
    const std::shared_ptr<LeaderboardData> arenaBoard = Game().GetBattleArenaLeaderboardData();

    const auto first = Await(service.GetLeaderboard(0, 100, ""));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(Game().GetLeaderboardData(), first);
    EXPECT_EQ(first->Paginator.Next, next);
    EXPECT_EQ(Game().GetBattleArenaLeaderboardData(), arenaBoard);

    _server.Script("GET", "/matches/leaderboard/", Reply(401, R"({"rank":1})"));
    // The link from the first page is used twice: here with a 401, whose body holds a readable
    // rank, and below with a good reply.
    EXPECT_EQ(Await(service.GetLeaderboard(2, 100, *first->Paginator.Next)), nullptr);
    EXPECT_EQ(Game().GetLeaderboardData(), first);

    // This page has no score. Were it merged into the stored one, Score would still be 90 from the
    // first page.
    _server.Script("GET", "/matches/leaderboard/", Reply(200, R"({"rank":7,"paginator":{"current":2}})"));
    const auto second = Await(service.GetLeaderboard(2, 100, *first->Paginator.Next));
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(Game().GetLeaderboardData(), second);
    EXPECT_EQ(second->Rank, 7);
    EXPECT_FALSE(second->Score);  // pages are not merged
    // Three fetches give two events, one for each stored page and none for the 401.
    EXPECT_EQ(changes, 2);
}

TEST_F(CommonServiceTest, DailyTasksWithoutTimeLeaveNoTimerAndBadTimerVariablesKeepTheOldOnes) {
    // The first reply has 3600 in time and creates the timer. The second has 0, which must remove
    // that timer and not leave it running.
    _server.ScriptSequence(
        "GET", "/daily-tasks/",
        {Reply(200, R"({"time":3600,"items":[]})"), Reply(200, R"({"time":0,"items":[]})")});
    const CommonService service = Common();
    Await(service.GetDailyTasks());
    EXPECT_NE(TimerManager::Instance()->GetTimerById(TimerType::Task, "DailyTasks"), nullptr);
    const auto tasks = Await(service.GetDailyTasks());
    ASSERT_NE(tasks, nullptr);
    // A time of 0 affects only the timer; the tasks themselves are stored as usual.
    EXPECT_EQ(Game().GetDailyTaskData(), tasks);
    // The timer is looked up again only after a frame has run, so its removal may take until then.
    engine().RunFrames(1);
    EXPECT_EQ(TimerManager::Instance()->GetTimerById(TimerType::Task, "DailyTasks"), nullptr);

    // A valid reply comes first so that there is a stored record for the unreadable one to leave
    // untouched.
    _server.ScriptSequence(
        "GET", "/maintenance/variables/",
        {Reply(200, R"({"current_time":"2030-01-01T00:00:00Z"})"), Reply(200, "not json")});
    const auto time = Await(service.GetTimerVariables());
    ASSERT_NE(time, nullptr);
    std::vector<std::string> errors;
    EXPECT_EQ(Await(service.GetTimerVariables(nullptr, [&](const std::string& e) { errors.push_back(e); })),
              nullptr);
    ExpectTexts({"[CommonService] GetTimerVariables: JSON deserialization failed - {*}"}, errors);
    // The same pointer as before the failed fetch: a parse error does not reset the time data.
    EXPECT_EQ(Game().GetTimeData(), time);
}

}  // namespace
}  // namespace vxc::testing
