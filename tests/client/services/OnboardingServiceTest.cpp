/*
 * Checks the onboarding calls at two levels: OnboardingService built directly with recording
 * refreshes, and APIManager configured from a settings file. Each test scripts the loopback server
 * first, then awaits a call and compares the request sent, the value yielded, the texts passed to
 * onError and, where it matters, the log. A table covers the plain request and failure cases of
 * the operations, while separate tests cover the stored name, throwing callbacks and the order of
 * refreshes. The direct tests share _refreshes, which the fake refreshes fill as they run.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "client/api/APIManager.h"
#include "client/services/OnboardingService.h"
#include "core/assets/Assets.h"
#include "core/common/ServerCallHooks.h"
#include "core/state/LocalDataStorage.h"
#include "tests/client/services/ServiceFixture.h"

namespace vxc::testing {
namespace {

using engine::LogLevel;
using engine::Task;

// Every test starts with a stored account, so a changed name can be told from an untouched one:
// "Ann" has to remain after a failure.
class OnboardingServiceTest : public ServiceFixture {
protected:
    void SetUp() override {
        ServiceFixture::SetUp();
        StoreAccessToken("access");  // an account named "Ann"
    }

    // The refreshes after the first alien record their order; a named one faults.
    OnboardingService Onboarding(std::string faulting = "") {
        // Builds one fake refresh per name. The outer lambda only binds the name; the inner one is
        // what the service calls, and it returns a task.
        auto refresh = [this, faulting](std::string name) {
            // This lambda is a coroutine, and its captures live in the lambda object, not in the
            // coroutine frame. The object must therefore outlive the task that runs it.
            return [this, faulting, name]() -> Task<void> {
                // Recorded before the throw, so a faulting refresh also appears in the list and a
                // test can see how far the chain got.
                _refreshes.push_back(name);
                if (name == faulting) throw std::runtime_error(name + " down");
                co_return;
            };
        };
        return OnboardingService(_server.BaseUrl(), false, _network.Transport(),
                                 OnboardingService::Refreshes{refresh("aliens"), refresh("timers"),
                                                              refresh("tasks"), refresh("arenas")});
    }
    // Reads the name from the shared storage and not from the service, so it shows what a call
    // really left behind.
    std::optional<std::string> StoredName() const {
        return LocalDataStorage::Instance()->PlayerData->GetPlayerOnboardData()->Name();
    }

    // Filled in call order. gtest builds a new fixture object for each test, so the list starts
    // empty.
    std::vector<std::string> _refreshes;
};

// One case of the table test. The members have default initializers, so a row names just the
// fields that differ, in declaration order as designated initializers require. A row without a
// verb scripts nothing and expects no request, which is how the empty-argument cases show that the
// check comes before the network.
struct Row {
    std::string name{};
    // Runs the operation; true when it yielded a result.
    std::function<Task<bool>(const OnboardingService&, BaseService::OnError)> run{};
    // Used by rows that give no reply, such as "onboarding info without the flag", where an empty
    // JSON object must still yield a record.
    ScriptedReply reply = Reply(200, "{}");
    // The request the server must see; no verb: nothing is sent.
    std::string verb{};
    std::string path{};
    std::string body{};
    // What onError receives; empty: no error.
    std::string error{};
    // Kept apart from error because the two can differ: the region row with a validation list in a
    // 200 reply yields nothing, yet expects no onError text.
    bool yields = true;
};

// Brings the operations' different result types down to one bool so that they fit the same table.
// A pointer counts as true when it is not null and an optional when it holds a value. What is
// inside does not matter: the empty alien list "[]" is a non-null pointer and so counts as a
// result.
template <class T>
Task<bool> Yielded(Task<T> task) {
    co_return static_cast<bool>(co_await task);
}
// A void task has no value to test, so reaching the end counts as a result; an exception from the
// awaited task would pass through instead.
Task<bool> Ended(Task<void> task) {
    co_await task;
    co_return true;
}

// Runs each row with its own service against the shared server. For a row such as "region,
// refused", the server is scripted with a 400 for PATCH /user/region/, the call must send the
// given body, onError must get the one text with the status, and the result must be null. A new
// operation or failure needs only a new row, as long as it does not get as far as the refreshes.
TEST_F(OnboardingServiceTest, EachOperationSendsItsRequestAndReportsItsFailures) {
    // The lambdas take auto parameters and are stored in a std::function with a fixed signature,
    // so the service arrives as const and the operations must be callable on a const object. Null
    // is passed for onSuccess throughout, so the rows also show that the operations accept a
    // missing success callback. The rows where onSuccess matters have tests of their own below.
    const std::vector<Row> rows = {
        {.name = "username",
         .run = [](auto& s, auto onError) { return Yielded(s.SetUsername("Zed", nullptr, onError)); },
         .reply = Reply(200, R"({"username":"Zed"})"),
         .verb = "PATCH",
         .path = "/user/username/",
         .body = R"({"username":"Zed"})"},
        {.name = "username, empty argument",
         .run = [](auto& s, auto onError) { return Yielded(s.SetUsername("", nullptr, onError)); },
         .error = "[OnboardingService] SetUsername: Username cannot be null or empty.",
         .yields = false},
        {.name = "username, empty reply",
         .run = [](auto& s, auto onError) { return Yielded(s.SetUsername("Zed", nullptr, onError)); },
         .reply = Reply(200, ""),
         .verb = "PATCH",
         .path = "/user/username/",
         .body = R"({"username":"Zed"})",
         .error = "[OnboardingService] SetUsername: Response is empty",
         .yields = false},
        {.name = "region",
         .run = [](auto& s, auto onError) { return Yielded(s.SetRegion("EUROPE", nullptr, onError)); },
         .reply = Reply(200, R"({"region":"EUROPE"})"),
         .verb = "PATCH",
         .path = "/user/region/",
         .body = R"({"region":"EUROPE"})"},
        {.name = "region, empty argument",
         .run = [](auto& s, auto onError) { return Yielded(s.SetRegion("", nullptr, onError)); },
         .error = "[OnboardingService] SetRegion: Region Name cannot be null or empty.",
         .yields = false},
        {.name = "region, empty reply",
         .run = [](auto& s, auto onError) { return Yielded(s.SetRegion("EUROPE", nullptr, onError)); },
         .reply = Reply(200, ""),
         .verb = "PATCH",
         .path = "/user/region/",
         .body = R"({"region":"EUROPE"})",
         .error = "[OnboardingService] SetRegion: Response is empty",
         .yields = false},
        {.name = "region, refused",
         .run = [](auto& s, auto onError) { return Yielded(s.SetRegion("MOON", nullptr, onError)); },
         .reply = Reply(400, R"({"region":["\"MOON\" is not a valid choice."]})"),
         .verb = "PATCH",
         .path = "/user/region/",
         .body = R"({"region":"MOON"})",
         .error = "[OnboardingService] SetRegion: Request failed with HTTP status 400",
         .yields = false},
        {.name = "region, a validation list in a reply goes to the log only",
         .run = [](auto& s, auto onError) { return Yielded(s.SetRegion("MOON", nullptr, onError)); },
         .reply = Reply(200, R"({"region":["not a valid choice"]})"),
         .verb = "PATCH",
         .path = "/user/region/",
         .body = R"({"region":"MOON"})",
         .yields = false},
        {.name = "onboarding aliens, empty list",
         .run = [](auto& s, auto onError) { return Yielded(s.GetOnboardingAliens(nullptr, onError)); },
         .reply = Reply(200, "[]"),
         .verb = "GET",
         .path = "/matches/aliens/onboarding/"},
        {.name = "onboarding aliens, empty reply",
         .run = [](auto& s, auto onError) { return Yielded(s.GetOnboardingAliens(nullptr, onError)); },
         .reply = Reply(200, ""),
         .verb = "GET",
         .path = "/matches/aliens/onboarding/",
         .error = "[OnboardingService] GetOnboardingAliens: Could not Get onboarding Alien, response invalid",
         .yields = false},
        {.name = "onboarding aliens, null",
         .run = [](auto& s, auto onError) { return Yielded(s.GetOnboardingAliens(nullptr, onError)); },
         .reply = Reply(200, "null"),
         .verb = "GET",
         .path = "/matches/aliens/onboarding/",
         .error = "[OnboardingService] GetOnboardingAliens: Deserialized result is null",
         .yields = false},
        {.name = "onboarding aliens, not a list",
         .run = [](auto& s, auto onError) { return Yielded(s.GetOnboardingAliens(nullptr, onError)); },
         .reply = Reply(200, R"({"name":"x"})"),
         .verb = "GET",
         .path = "/matches/aliens/onboarding/",
         .error = "[OnboardingService] GetOnboardingAliens: An unexpected error occurred while processing "
                  "onboarding aliens: {*}. Response: {\"name\":\"x\"}",
         .yields = false},
        {.name = "onboarding aliens, error status",
         .run = [](auto& s, auto onError) { return Yielded(s.GetOnboardingAliens(nullptr, onError)); },
         .reply = Reply(500, "[]"),
         .verb = "GET",
         .path = "/matches/aliens/onboarding/",
         .error = "[OnboardingService] GetOnboardingAliens: Request failed with HTTP status 500",
         .yields = false},
        {.name = "first alien, empty argument",
         .run = [](auto& s, auto onError) { return Yielded(s.SetFirstAlien("", nullptr, onError)); },
         .error = "[OnboardingService] SetFirstAlien: Alien Name cannot be null or empty.",
         .yields = false},
        {.name = "first alien, empty reply",
         .run = [](auto& s, auto onError) { return Yielded(s.SetFirstAlien("Zorb", nullptr, onError)); },
         .reply = Reply(200, ""),
         .verb = "POST",
         .path = "/matches/aliens/onboarding/save/",
         .body = R"({"alien":"Zorb"})",
         .error = "[OnboardingService] SetFirstAlien: Could not Set First Alien, response invalid",
         .yields = false},
        {.name = "first alien, refused",
         .run = [](auto& s, auto onError) { return Yielded(s.SetFirstAlien("Zorb", nullptr, onError)); },
         .reply = Reply(400, R"({"non_field_errors":["already chosen"]})"),
         .verb = "POST",
         .path = "/matches/aliens/onboarding/save/",
         .body = R"({"alien":"Zorb"})",
         .error = "[OnboardingService] SetFirstAlien: Request failed with HTTP status 400",
         .yields = false},
        {.name = "onboarding info without the flag",
         .run = [](auto& s, auto onError) { return Yielded(s.GetOnboardingInfo(nullptr, onError)); },
         .verb = "GET",
         .path = "/user/detail/"},
        {.name = "onboarding info, an error body is no \"not onboarded\"",
         .run = [](auto& s, auto onError) { return Yielded(s.GetOnboardingInfo(nullptr, onError)); },
         .reply = Reply(401, R"({"detail":"expired"})"),
         .verb = "GET",
         .path = "/user/detail/",
         .error = "[OnboardingService] GetOnboardingInfo: Request failed with HTTP status 401",
         .yields = false},
        {.name = "onboarding info, not JSON",
         .run = [](auto& s, auto onError) { return Yielded(s.GetOnboardingInfo(nullptr, onError)); },
         .reply = Reply(200, "<html>"),
         .verb = "GET",
         .path = "/user/detail/",
         .error = "[OnboardingService] GetOnboardingInfo: JSON deserialization failed - {*}",
         .yields = false},
        {.name = "patch onboarding info sends an empty body",
         .run = [](auto& s, auto onError) { return Ended(s.PatchOnboardingInformation(nullptr, onError)); },
         .reply = Reply(200, ""),
         .verb = "PATCH",
         .path = "/user/onboarded/"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The server keeps the requests of earlier rows, so the count before the call marks where
        // this row's own request begins.
        const std::size_t sentBefore = _server.RequestCount();
        if (!row.verb.empty()) _server.Script(row.verb, row.path, row.reply);
        std::vector<std::string> errors;
        // A named local, because the row's lambda takes the service by reference and the task must
        // be able to use it until Await returns.
        const OnboardingService service = Onboarding();
        const bool yielded = Await(row.run(service, [&](const std::string& e) { errors.push_back(e); }));
        ExpectExchange(row, sentBefore, errors);
        EXPECT_EQ(yielded, row.yields);
        // Holds for the whole table because the first-alien rows all fail before the refreshes
        // begin. A successful first-alien row would break this check.
        EXPECT_TRUE(_refreshes.empty());
    }
}

// The name sent and the name returned differ on purpose: "Zed 7" goes out and "zed_7" comes back.
// Storing the argument instead of the reply would fail here.
TEST_F(OnboardingServiceTest, TheStoredNameIsTheServersAndOnSuccessGetsTheRecord) {
    _server.Script("PATCH", "/user/username/", Reply(200, R"({"username":"zed_7"})"));
    std::string delivered;
    const auto record = Await(Onboarding().SetUsername(
        "Zed 7", [&](const std::shared_ptr<SetUsernameSuccessResponse>& r) { delivered = r->Username; }));
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(delivered, "zed_7");
    EXPECT_EQ(StoredName(), "zed_7");
}

// The two texts are separate because they differ for some failures. A validation message reaches
// onError bare, as "This name is taken.", while the log line carries the service and method in
// front. For a missing or empty name both are the same prefixed text.
struct UsernameFailure {
    std::string name;
    ScriptedReply reply;
    std::string error;   // what onError receives
    std::string logged;  // the error log's last line
};

// Covers refusals and 200 replies that carry no usable name. Of a validation list only the first
// entry is delivered, so ["This name is taken.","x"] gives the first sentence alone. The status
// also outranks the body: a 500 with "username":"Mallory" is still a failure, and that name must
// not be stored.
TEST_F(OnboardingServiceTest, EveryUsernameFailureReachesOnErrorAndStoresNothing) {
    const std::vector<UsernameFailure> rows = {
        {"the validation list, refused", Reply(400, R"({"username":["This name is taken.","x"]})"),
         "This name is taken.", "[OnboardingService] SetUsername: This name is taken."},
        {"the validation list in a reply", Reply(200, R"({"username":["Too short."]})"), "Too short.",
         "[OnboardingService] SetUsername: Too short."},
        {"an empty list", Reply(400, R"({"username":[]})"), "Invalid deserialization",
         "[OnboardingService] SetUsername: Invalid deserialization"},
        {"a refusal of another shape", Reply(401, R"({"detail":"expired"})"), "Invalid deserialization",
         "[OnboardingService] SetUsername: Invalid deserialization"},
        {"a refusal naming a name is still a refusal", Reply(500, R"({"username":"Mallory"})"),
         "Invalid deserialization", "[OnboardingService] SetUsername: Invalid deserialization"},
        {"a body that is not JSON", Reply(502, "<html>bad gateway</html>"), "Invalid deserialization",
         "[OnboardingService] SetUsername: Invalid deserialization"},
        {"an empty name", Reply(200, R"({"username":""})"),
         R"([OnboardingService] SetUsername: Deserialized response is null or missing Username: {"username":""})",
         R"([OnboardingService] SetUsername: Deserialized response is null or missing Username: {"username":""})"},
        {"no name", Reply(200, "{}"),
         "[OnboardingService] SetUsername: Deserialized response is null or missing Username: {}",
         "[OnboardingService] SetUsername: Deserialized response is null or missing Username: {}"},
    };
    for (const UsernameFailure& row : rows) {
        SCOPED_TRACE(row.name);
        _server.Script("PATCH", "/user/username/", row.reply);
        std::vector<std::string> errors;
        bool succeeded = false;
        // The service is a temporary that is destroyed at the end of this statement, before Await
        // runs, so the returned task has to finish without it. The callbacks refer to locals of
        // the loop body, which live until the row is done.
        const auto task = Onboarding().SetUsername(
            "Zed", [&](const auto&) { succeeded = true; },
            [&](const std::string& e) { errors.push_back(e); });
        EXPECT_EQ(Await(task), nullptr);
        EXPECT_FALSE(succeeded);
        ExpectTexts({row.error}, errors);
        const auto logged = Logged(LogLevel::Error);
        // Calling back() on an empty vector is undefined, so an empty log ends the test here.
        ASSERT_FALSE(logged.empty());
        EXPECT_EQ(logged.back(), row.logged);
        // Checked after each row, so the row that changed the stored name is the one reported.
        EXPECT_EQ(StoredName(), "Ann");
    }
}

// The reply itself is good; the fault comes from the caller's own callback. It must not escape
// through Await: the task ends with null, and the exception's text goes to onError for the
// username but only to the log for the region.
TEST_F(OnboardingServiceTest, AThrowingOnSuccessIsReportedAndTheTaskStillEnds) {
    _server.Script("PATCH", "/user/username/", Reply(200, R"({"username":"Zed"})"));
    std::vector<std::string> errors;
    const auto task = Onboarding().SetUsername(
        "Zed", [](const auto&) { throw std::runtime_error("screen gone"); },
        [&](const std::string& e) { errors.push_back(e); });
    EXPECT_EQ(Await(task), nullptr);
    ExpectTexts({"[OnboardingService] SetUsername: Unexpected error during success processing: screen gone"},
                errors);

    // SetRegion reports such faults to the log alone.
    _server.Script("PATCH", "/user/region/", Reply(200, R"({"region":"ASIA"})"));
    // Marks the end of the log so far, so the later comparison leaves out the lines of the
    // username part.
    const std::size_t logFrom = LogSize();
    const auto region = Onboarding().SetRegion(
        "ASIA", [](const auto&) { throw std::runtime_error("panel gone"); },
        [&](const std::string& e) { errors.push_back(e); });
    EXPECT_EQ(Await(region), nullptr);
    // Still the one error from the username call; the region callback would have added a second to
    // the same vector.
    EXPECT_EQ(errors.size(), 1u);
    ExpectTexts({"[OnboardingService] SetRegion: Exception Message: panel gone"},
                Logged(LogLevel::Error, logFrom));
}

// Also shows that 201 counts as success and that the reply body is handed back as the server wrote
// it.
TEST_F(OnboardingServiceTest, TheFirstAlienRunsItsRefreshesInOrderBeforeOnSuccess) {
    _server.Script("POST", "/matches/aliens/onboarding/save/", Reply(201, R"({"ok":true})"));
    std::vector<std::string> seenAtSuccess;
    // onSuccess copies the list at the moment it is called. If it ran before the last refresh, the
    // copy would be shorter than the expected four names, even though _refreshes filled up later.
    const auto reply = Await(Onboarding().SetFirstAlien("Zorb", [&] { seenAtSuccess = _refreshes; }));
    EXPECT_EQ(reply, R"({"ok":true})");
    const std::vector<std::string> order = {"aliens", "timers", "tasks", "arenas"};
    EXPECT_EQ(seenAtSuccess, order);
}

// The server has accepted the alien, yet the call ends as a failure: no result, no onSuccess, and
// the exception's text inside the error. "timers" is second in the chain, so two names are
// recorded and "tasks" and "arenas" do not start.
TEST_F(OnboardingServiceTest, AFaultingRefreshEndsTheFirstAlienWithItsText) {
    _server.Script("POST", "/matches/aliens/onboarding/save/", Reply(200, "{}"));
    bool succeeded = false;
    std::vector<std::string> errors;
    const auto reply = Await(Onboarding("timers").SetFirstAlien(
        "Zorb", [&] { succeeded = true; }, [&](const std::string& e) { errors.push_back(e); }));
    EXPECT_EQ(reply, std::nullopt);
    EXPECT_FALSE(succeeded);
    EXPECT_EQ(_refreshes, (std::vector<std::string>{"aliens", "timers"}));
    ExpectTexts({"[OnboardingService] SetFirstAlien: Could not set First Alien: timers down"}, errors);
}

// The two entries carry different optional fields, so this also shows that an alien without a
// rarity or an attack type is accepted.
TEST_F(OnboardingServiceTest, StarterAliensArriveAsTheServerListsThem) {
    _server.Script(
        "GET", "/matches/aliens/onboarding/",
        Reply(200, R"([{"name":"Zorb","rarity":"common"},{"name":"Quix","first_attack_type":"fire"}])"));
    std::vector<std::string> names;
    const auto list =
        Await(Onboarding().GetOnboardingAliens([&](const std::shared_ptr<std::vector<Alien>>& aliens) {
            for (const Alien& alien : *aliens) names.push_back(alien.Name);
        }));
    // Stops the test before list is dereferenced below.
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(names, (std::vector<std::string>{"Zorb", "Quix"}));
    EXPECT_EQ(list->at(1).FirstAttackType, AttackType::Fire);
}

// The table only checks that a record arrives; this reads the value that the flag sets in it.
TEST_F(OnboardingServiceTest, TheOnboardingFlagIsRead) {
    _server.Script("GET", "/user/detail/", Reply(200, R"({"is_onboarded":true,"name":"Ann"})"));
    const auto info = Await(Onboarding().GetOnboardingInfo());
    ASSERT_NE(info, nullptr);
    EXPECT_TRUE(info->IsOnboarded);
}

TEST_F(OnboardingServiceTest, ThePatchCarriesTheJsonTypeAndHandsTheCallbacksToTheCore) {
    // The replies are used in order, one for each pass of the loop. The first body is not JSON and
    // still counts as success, so the status decides the outcome here.
    _server.ScriptSequence("PATCH", "/user/onboarded/", {Reply(200, "whatever"), Reply(500, "")});
    int successes = 0;
    std::vector<std::string> errors;
    const OnboardingService service = Onboarding();
    for (int i = 0; i < 2; ++i) {
        Await(service.PatchOnboardingInformation([&] { ++successes; },
                                                 [&](const std::string& e) { errors.push_back(e); }));
    }
    // One success and one error from two calls mean that neither call triggered both callbacks.
    EXPECT_EQ(successes, 1);
    EXPECT_EQ(errors.size(), 1u);
    EXPECT_EQ(_server.Requests().front().Header("Content-Type"), "application/json");
}

// Through the facade, set up from a settings asset that points at the loopback server.
class OnboardingFacadeTest : public ServiceFixture {
protected:
    // The base SetUp comes first because the data directory and the server's address are needed to
    // write the settings. The facade is reset last, so that it is set up anew from this asset and
    // not left with the state of an earlier test.
    void SetUp() override {
        ServiceFixture::SetUp();
        const std::filesystem::path assets = dataDir() / "assets";
        std::filesystem::create_directories(assets);
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before the directory is handed to Assets. The address is spliced into the
        // JSON as it is, under Key 0, the same number as _currentEnvironment.
        std::ofstream(assets / "VXCSettings.json")
            << R"({"_currentEnvironment":0,"_enableAPIMocking":false,"APIEndpoints":[{"Key":0,"Value":")"
            << _server.BaseUrl() << R"("}],"EnvironmentDomains":[],"RequestConnectTimeoutSeconds":2.0,)"
            << R"("RequestTimeoutSeconds":10.0})";
        Assets::SetDirectory(assets);
        APIManager::ResetForTesting();
    }
    // Undone in reverse: the facade drops its state first, then the asset directory is cleared,
    // and the base fixture goes last.
    void TearDown() override {
        APIManager::ResetForTesting();
        Assets::SetDirectory({});
        ServiceFixture::TearDown();
    }
    // Gives each request as verb and path in the order of arrival, so one comparison covers order,
    // count and targets.
    std::vector<std::string> Paths() const {
        std::vector<std::string> paths;
        for (const auto& request : _server.Requests()) paths.push_back(request.verb + " " + request.path);
        return paths;
    }
};

// A refresh that gets an error status differs from one that throws. Here the third request after
// the POST's first two refreshes gets a 503, yet the arenas are still fetched and onSuccess runs,
// whereas a thrown exception would end the call.
TEST_F(OnboardingFacadeTest, TheFirstAlienRefreshesThroughTheFacadeAndAFailedRefreshDoesNotStopThem) {
    _server.Script("POST", "/matches/aliens/onboarding/save/", Reply(200, "{}"));
    _server.Script("GET", "/daily-tasks/", Reply(503, ""));  // reported, not a fault
    bool succeeded = false;
    EXPECT_EQ(Await(APIManager::SetFirstAlien("Zorb", [&] { succeeded = true; })), "{}");
    EXPECT_TRUE(succeeded);
    EXPECT_EQ(Paths(), (std::vector<std::string>{"POST /matches/aliens/onboarding/save/",
                                                 "GET /matches/aliens/", "GET /maintenance/variables/",
                                                 "GET /daily-tasks/", "GET /matches/battle-arenas/"}));
}

TEST_F(OnboardingFacadeTest, TheTutorialHookPatchesTheOnboardingState) {
    APIManager::InstallServerCallHooks();
    ASSERT_TRUE(ServerCallHooks::PatchOnboardingInfo);
    // A refusal, so that the end of the dropped request shows in the log.
    _server.Script("PATCH", "/user/onboarded/", Reply(500, ""));
    // The hook gives back nothing to await, so the engine has to be run until the failure appears
    // in the log.
    ServerCallHooks::PatchOnboardingInfo();
    EXPECT_TRUE(engine().RunUntil([&] { return !Logged(LogLevel::Error).empty(); }));
    EXPECT_EQ(Paths(), (std::vector<std::string>{"PATCH /user/onboarded/"}));
    // The reset must also clear the hook, or a later caller could still reach the facade through
    // it.
    APIManager::ResetForTesting();
    EXPECT_FALSE(ServerCallHooks::PatchOnboardingInfo);
}

}  // namespace
}  // namespace vxc::testing
