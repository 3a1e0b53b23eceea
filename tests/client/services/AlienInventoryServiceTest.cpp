/*
 * Runs the inventory service against a scripted server and checks three outcomes of a call: the
 * request that goes out, the text that reaches onError, and the records left in the local player
 * data. A table covers the request and failure texts of the single operations, and separate tests
 * follow the flows with side effects: storing, announcing, heal timers and the refreshes after a
 * delete. The server, the network and the Await and Expect helpers come from ServiceFixture.
 * Replies have to be scripted before the call that consumes them, and request counts are taken
 * before a call so that its own traffic can be told apart.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "client/services/AlienInventoryService.h"
#include "client/services/BattleArenaService.h"
#include "core/state/DataEvents.h"
#include "core/state/LocalDataStorage.h"
#include "core/timers/TimerManager.h"
#include "engine/DeviceClock.h"
#include "engine/Event.h"
#include "tests/client/services/ServiceFixture.h"

namespace vxc::testing {
namespace {

using engine::DropResult;
using engine::Task;

class AlienInventoryServiceTest : public ServiceFixture {
protected:
    // The arena refresh goes to the same server, as the facade's does.
    AlienInventoryService Inventory() {
        // The callback captures this, so a service made here must not outlive the test object
        // whose _arenas it uses.
        return AlienInventoryService(_server.BaseUrl(), false, _network.Transport(),
                                     [this] { return _arenas.GetBattleArenaData(); });
    }
    // The pointers are followed again at each call, so a test sees the record held at that moment
    // and not an earlier copy.
    PlayerData& Player() { return *LocalDataStorage::Instance()->PlayerData; }
    // The requests the server saw after the first `from`.
    std::vector<std::string> Sent(std::size_t from = 0) const {
        // Pass the RequestCount taken before a call to get that call's traffic in sending order.
        // With three requests recorded and from = 1, the second and third are returned; a from at
        // or past the end gives an empty list.
        std::vector<std::string> lines;
        const auto requests = _server.Requests();
        for (std::size_t i = from; i < requests.size(); ++i)
            lines.push_back(requests[i].verb + " " + requests[i].path);
        return lines;
    }

    // Built after the base fixture, whose _server and _network its initializer reads, and
    // destroyed before them.
    BattleArenaService _arenas{_server.BaseUrl(), false, _network.Transport()};
};

// One table case. The tables use designated initializers, which must follow the declaration order,
// so moving a field here breaks them. The whole row is handed to ExpectExchange, so the field
// names must also suit that check.
struct Row {
    std::string name{};
    std::function<Task<void>(const AlienInventoryService&, BaseService::OnError)> run{};
    // An empty object parses into a record, so a case that names no reply expects success.
    ScriptedReply reply = Reply(200, "{}");
    // The request the server must see; no verb: nothing is sent.
    std::string verb{};
    std::string path{};
    // Left empty, it states that the request carries no payload, as the claim cases do.
    std::string body{};
    // What onError receives; empty: no error.
    std::string error{};
};

TEST_F(AlienInventoryServiceTest, EachOperationSendsItsRequestAndReportsItsFailures) {
    // DropResult turns a task that yields a record into a Task<void>, so that operations with
    // different results fit the one run signature. In the error texts {*} takes the place of the
    // wording supplied by the parser or the transport.
    const std::vector<Row> rows = {
        {.name = "one alien",
         .run = [](auto& s, auto onError) { return DropResult(s.GetAlienData("a1", nullptr, onError)); },
         .verb = "GET",
         .path = "/matches/alien/a1/"},
        {.name = "one alien without an id",
         .run = [](auto& s, auto onError) { return DropResult(s.GetAlienData("", nullptr, onError)); },
         .error = "[AlienInventoryService] GetAlienData: alienId is required."},
        {.name = "aliens",
         .run = [](auto& s, auto onError) { return s.FetchAliens(nullptr, onError); },
         .verb = "GET",
         .path = "/matches/aliens/"},
        {.name = "eggs",
         .run = [](auto& s, auto onError) { return s.FetchEggs(nullptr, onError); },
         .verb = "GET",
         .path = "/matches/eggs/"},
        {.name = "eggs, empty reply",
         .run = [](auto& s, auto onError) { return s.FetchEggs(nullptr, onError); },
         .reply = Reply(200, ""),
         .verb = "GET",
         .path = "/matches/eggs/",
         .error = "[AlienInventoryService] FetchEggs: Response is empty"},
        {.name = "eggs, only white space",
         .run = [](auto& s, auto onError) { return s.FetchEggs(nullptr, onError); },
         .reply = Reply(200, "  "),
         .verb = "GET",
         .path = "/matches/eggs/",
         .error = "[AlienInventoryService] FetchEggs: Deserialized object is null"},
        {.name = "claim patches with an empty body",
         .run = [](auto& s, auto onError) { return DropResult(s.ClaimHatchedEgg("abc", nullptr, onError)); },
         .verb = "PATCH",
         .path = "/matches/eggs/abc/result/"},
        {.name = "claim, error status",
         .run = [](auto& s, auto onError) { return DropResult(s.ClaimHatchedEgg("abc", nullptr, onError)); },
         .reply = Reply(400, R"({"uid":"abc"})"),
         .verb = "PATCH",
         .path = "/matches/eggs/abc/result/",
         .error = "[AlienInventoryService] ClaimHatchedEgg: Request failed with HTTP status 400"},
        {.name = "claim without an id",
         .run = [](auto& s, auto onError) { return DropResult(s.ClaimHatchedEgg("", nullptr, onError)); },
         .error = "[AlienInventoryService] ClaimHatchedEgg: eggId is required."},
        {.name = "incubation sends the egg id",
         .run = [](auto& s, auto onError) { return DropResult(s.StartIncubating("abc", nullptr, onError)); },
         .verb = "PATCH",
         .path = "/matches/eggs/abc/",
         .body = R"({"uid":"abc"})"},
        {.name = "incubation, broken reply",
         .run = [](auto& s, auto onError) { return DropResult(s.StartIncubating("abc", nullptr, onError)); },
         .reply = Reply(200, "<html>"),
         .verb = "PATCH",
         .path = "/matches/eggs/abc/",
         .body = R"({"uid":"abc"})",
         .error = "[AlienInventoryService] StartIncubating: JSON deserialization failed - {*}"},
        {.name = "incubation without an id",
         .run = [](auto& s, auto onError) { return DropResult(s.StartIncubating("", nullptr, onError)); },
         .error = "[AlienInventoryService] StartIncubating: eggId is required."},
        {.name = "delete without an id",
         .run = [](auto& s, auto onError) { return s.DeleteAlien("", nullptr, onError); },
         .error = "[AlienInventoryService] DeleteAlien: alienUID is required."},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The server is shared by the rows, so the count marks where this row's traffic begins.
        const std::size_t sentBefore = _server.RequestCount();
        // A later script for the same verb and path takes over from the earlier one: the three egg
        // cases use one path and get "{}", then "", then two spaces. Cases without a verb script
        // nothing, since their missing id must stop the call before it sends.
        if (!row.verb.empty()) _server.Script(row.verb, row.path, row.reply);
        std::vector<std::string> errors;
        const AlienInventoryService service = Inventory();
        // The handler writes to the local errors vector by reference, so the task has to finish
        // inside Await before the vector is checked.
        Await(row.run(service, [&](const std::string& e) { errors.push_back(e); }));
        ExpectExchange(row, sentBefore, errors);
    }
}

TEST_F(AlienInventoryServiceTest, RecordsReachTheCallerAndTheResult) {
    _server.Script("GET", "/matches/alien/a1/", Reply(200, R"({"alien_uid":"a1","name":"Zed"})"));
    _server.Script("PATCH", "/matches/eggs/e1/", Reply(200, R"({"uid":"e1","hatching_chance":40})"));
    const AlienInventoryService service = Inventory();
    // Kept as a pointer so that the last check can compare identity: a newly stored record would
    // show even if its values were equal.
    const std::shared_ptr<EggData> eggsBefore = Player().GetEggData();
    std::string seen;
    // The record is checked on both ways out: Name through the callback, AlienUID through the
    // task's result.
    const auto alien = Await(service.GetAlienData("a1", [&](const auto& record) { seen = record->Name; }));
    ASSERT_NE(alien, nullptr);
    EXPECT_EQ(alien->AlienUID, "a1");
    EXPECT_EQ(seen, "Zed");
    const auto egg = Await(service.StartIncubating("e1"));
    ASSERT_NE(egg, nullptr);
    EXPECT_EQ(egg->HatchingChance, 40);
    EXPECT_EQ(Player().GetEggData(), eggsBefore);  // nothing stored
}

TEST_F(AlienInventoryServiceTest, AliensAreStoredTwiceAnnouncedWithOneHealTimerPerHealingAlien) {
    // Declared before the subscription that writes to it, so it is still alive when the
    // subscription ends.
    int changes = 0;
    engine::Subscription counting(DataEvents::OnAlienDataChanged,
                                  [&](const std::shared_ptr<AlienData>&) { ++changes; });
    _server.Script("GET", "/matches/aliens/",
                   Reply(200, R"({"owned_aliens":[{"alien_uid":"fit","healty_timeout":0},)"
                              R"({"alien_uid":"hurt","healty_timeout":120}],"aliens_slots":5})"));
    // The heal timer's start lies somewhere inside the fetch, so the two clock readings bracket
    // it. If they were 10 s and 11 s, an end time from 130 s to 131 s would pass.
    const auto before = engine::DeviceClock::UtcNow();
    // The temporary service lives until the end of this full expression, so it is still there
    // while Await runs the task.
    Await(Inventory().FetchAliens());
    const auto after = engine::DeviceClock::UtcNow();

    ASSERT_NE(Player().GetAlienData(), nullptr);
    EXPECT_EQ(Player().GetAlienData()->Aliens.size(), 2u);
    // One fetch raises the event twice, so a listener must cope with a repeated announcement of
    // the same reply.
    EXPECT_EQ(changes, 2);
    TimerManager& timers = *TimerManager::Instance();
    // A timeout of 0 means the alien is not healing, and no timer is made for it; the 120 of the
    // other alien gives one under its own uid.
    EXPECT_EQ(timers.GetTimerById(TimerType::AlienHeal, "fit"), nullptr);
    Timer* hurt = timers.GetTimerById(TimerType::AlienHeal, "hurt");
    ASSERT_NE(hurt, nullptr);
    EXPECT_GE(hurt->EndTime(), before + std::chrono::seconds(120));
    EXPECT_LE(hurt->EndTime(), after + std::chrono::seconds(120));
}

TEST_F(AlienInventoryServiceTest, FailedFetchesKeepTheStoredRecords) {
    // The replies are used up in order by the three egg fetches below. The 500 carries a
    // well-formed body with 0 slots, so storing it would visibly replace the 2 from the first
    // reply.
    _server.ScriptSequence("GET", "/matches/eggs/",
                           {Reply(200, R"({"total_incubator_slots":2})"),
                            Reply(500, R"({"total_incubator_slots":0})"), Reply(200, "")});
    _server.Script("GET", "/matches/aliens/", Reply(502, R"({"owned_aliens":[]})"));
    const AlienInventoryService service = Inventory();
    // May be null at this point; the comparison at the end holds either way, as long as the failed
    // fetch stores nothing.
    const std::shared_ptr<AlienData> aliensBefore = Player().GetAlienData();
    Await(service.FetchEggs());
    const std::shared_ptr<EggData> stored = Player().GetEggData();
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->TotalIncubatorSlots, 2);

    std::vector<std::string> errors;
    auto onError = [&](const std::string& e) { errors.push_back(e); };
    Await(service.FetchEggs(nullptr, onError));
    Await(service.FetchEggs(nullptr, onError));
    Await(service.FetchAliens(nullptr, onError));
    // Pointer equality is stricter than equal slots: the failures must not even swap in an equal
    // record.
    EXPECT_EQ(Player().GetEggData(), stored);
    EXPECT_EQ(Player().GetAlienData(), aliensBefore);
    ExpectTexts({"[AlienInventoryService] FetchEggs: Request failed with HTTP status 500",
                 "[AlienInventoryService] FetchEggs: Response is empty",
                 "[AlienInventoryService] FetchAliens: Request failed with HTTP status 502"},
                errors);
}

TEST_F(AlienInventoryServiceTest, DeleteRefreshesAliensEggsAndArenasInOrderAndReportsARefusal) {
    // Hides the Row of the enclosing namespace, since these cases differ in the DELETE reply alone
    // and need no run function.
    struct Row {
        std::string name;
        ScriptedReply reply;
        std::string error;  // none: onSuccess
    };
    // The accepted case has an empty body and still succeeds, unlike FetchEggs, where an empty
    // reply is an error.
    const std::vector<Row> rows = {
        {"accepted", Reply(200, ""), ""},
        {"refused", Reply(500, R"({"detail":"no"})"),
         "[AlienInventoryService] DeleteAlien: Request failed with HTTP status 500"},
        {"a reply cut short", CutShort(200, R"({"deleted":true})"),
         "[AlienInventoryService] DeleteAlien: Request failed: {*}"},
    };
    // These three replies serve each round; the loop scripts just the DELETE anew.
    _server.Script("GET", "/matches/aliens/", Reply(200, R"({"owned_aliens":[]})"));
    _server.Script("GET", "/matches/eggs/", Reply(200, "{}"));
    _server.Script("GET", "/matches/battle-arenas/", Reply(200, "[]"));
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        _server.Script("DELETE", "/matches/alien/delete/a1/", row.reply);
        // Cleared in each round, so that the non-null checks at its end prove that this round's
        // refresh stored something, and not an earlier one's.
        Player().SetAlienData(nullptr);
        Player().SetEggData(nullptr);
        const std::size_t sentBefore = _server.RequestCount();
        bool succeeded = false;
        std::vector<std::string> errors;
        Await(Inventory().DeleteAlien(
            "a1", [&] { succeeded = true; }, [&](const std::string& e) { errors.push_back(e); }));
        EXPECT_EQ(succeeded, row.error.empty());
        ExpectTexts(row.error.empty() ? std::vector<std::string>{} : std::vector<std::string>{row.error},
                    errors);
        // The same four requests are expected in all three cases: a refused or broken delete still
        // refreshes, in this order.
        EXPECT_EQ(Sent(sentBefore),
                  (std::vector<std::string>{"DELETE /matches/alien/delete/a1/", "GET /matches/aliens/",
                                            "GET /matches/eggs/", "GET /matches/battle-arenas/"}));
        EXPECT_NE(Player().GetAlienData(), nullptr);
        EXPECT_NE(Player().GetEggData(), nullptr);
    }
}

TEST_F(AlienInventoryServiceTest, AFaultingRefreshEndsTheDeleteWithItsMessage) {
    _server.Script("DELETE", "/matches/alien/delete/a1/", Reply(200, ""));
    _server.Script("GET", "/matches/aliens/", Reply(200, "{}"));
    _server.Script("GET", "/matches/eggs/", Reply(200, "{}"));
    // The co_return is never reached, but it makes the lambda a coroutine. Without it the
    // exception would leave the call itself instead of being raised when the task is awaited.
    const AlienInventoryService service(_server.BaseUrl(), false, _network.Transport(), []() -> Task<void> {
        throw std::runtime_error("arenas down");
        co_return;
    });
    bool succeeded = false;
    std::vector<std::string> errors;
    Await(service.DeleteAlien(
        "a1", [&] { succeeded = true; }, [&](const std::string& e) { errors.push_back(e); }));
    // The server accepted the delete, yet onSuccess stays silent because the refreshes run before
    // it and one of them threw.
    EXPECT_FALSE(succeeded);
    // The service puts its deserialization prefix before the message of this exception too,
    // although no JSON was at fault.
    ExpectTexts({"[AlienInventoryService] DeleteAlien: JSON deserialization failed - arenas down"}, errors);
}

}  // namespace
}  // namespace vxc::testing
