/*
 * Drives BaseService's request core through ProbeService against a scripted loopback server. A
 * typical test scripts a reply or queues transport faults, starts a request, runs the engine until
 * the task ends, and then compares the reply, the callback messages, the log and what the server
 * recorded. The server, the log and the fixture's own transport last for a whole test, so the
 * table loops note the counts beforehand and compare only what was added. Replies and faults have
 * to be in place before the request that should meet them.
 */
#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "client/services/BaseService.h"
#include "tests/client/services/ServiceFixture.h"

namespace vxc::testing {
namespace {

using engine::LogLevel;

class RequestCoreTest : public ServiceFixture {
protected:
    // "{base}" stands for the server's base URL, "{other}" for the same server under another
    // host name, "{port}" for its port.
    std::string Expand(std::string text) const {
        // Reaches the same server under a different host name, so a request sent there is still
        // recorded and its headers can be checked.
        const std::string other = "http://localhost:" + std::to_string(_server.Port());
        for (auto [mark, value] : {std::pair<std::string, std::string>{"{base}", _server.BaseUrl()},
                                   {"{other}", other},
                                   {"{port}", std::to_string(_server.Port())}}) {
            // Searches from the start after each replacement, which ends only because no value
            // contains its own mark. With port 5000, "@localhost:{port}/probe/" becomes
            // "@localhost:5000/probe/".
            for (auto at = text.find(mark); at != std::string::npos; at = text.find(mark))
                text.replace(at, mark.size(), value);
        }
        return text;
    }
};

TEST_F(RequestCoreTest, SendRequestAsyncFollowsTheCoreRules) {
    // The defaults describe a plain GET of /probe/ that is answered with 200 and reports nothing.
    // A row states only where it departs from that, so changing a default changes the meaning of
    // each row that leaves it out.
    struct Row {
        std::string name{};
        std::string endpoint = "/probe/";
        // Holds a text that ServiceFixture::TearDown looks for in the log, so rows that keep this
        // payload also check that it is never logged.
        std::string payload = PAYLOAD;
        std::string method = "GET";
        bool useBaseUrl = true;
        bool retry = true;
        std::optional<std::string> token{};
        ScriptedReply reply = Reply(200, R"({"ok":true})");
        // Number of sends that throw faultMessage before anything reaches the server; such
        // attempts do not count in sent.
        int networkFaults = 0;
        std::string faultMessage = "Curl NetworkError: connection reset";

        // What the server saw (the last request), when it saw any.
        int sent = 1;
        // Also the path under which the reply is scripted, so it must be the path the server sees,
        // not the endpoint as the row writes it.
        std::string path = "/probe/";
        std::string query{};
        std::string sentBody{};
        std::optional<std::string> contentType{};
        std::optional<std::string> authorization{};
        // Reported to onError and the error log, in order.
        std::vector<std::string> reports{};
        // One warning for each attempt lost to a network fault, the last one included, even though
        // no attempt follows it.
        int retryWarnings = 0;
        // No value means the request was refused or used up its attempts; an empty string means an
        // attempt ended without body text, as with a dropped connection.
        std::optional<std::string> body = R"({"ok":true})";
        // Stays 0 when no HTTP status came back.
        long status = 200;
        bool succeeded = true;
    };
    // One operand has to be a std::string, since two character arrays cannot be added.
    const std::string bearer = std::string("Bearer ") + TOKEN;
    const std::string exhausted3 = "API call to '/probe/' failed after 3 attempt(s). No response returned.";
    std::vector<Row> rows(18);
    // Only the name is set: the default row already pairs GET with a payload and expects neither a
    // body nor a content type.
    rows[0].name = "GET with a payload sends no body and no content type";
    rows[1] = {.name = "DELETE with a payload sends no body", .method = "DELETE"};
    rows[2] = {.name = "POST with the empty payload sends an empty JSON body",
               .payload = "",
               .method = "POST",
               .contentType = "application/json"};
    rows[3] = {.name = "PATCH sends the payload as JSON",
               .method = "PATCH",
               .sentBody = PAYLOAD,
               .contentType = "application/json"};
    rows[4] = {.name = "a stored token goes as the bearer header", .token = TOKEN, .authorization = bearer};
    rows[5] = {.name = "an empty stored token sends no header", .token = ""};
    rows[6] = {
        .name = "a 400 body is handed back after one report and no retry",
        .reply = Reply(400, R"({"detail":"bad input"})"),
        .reports =
            {R"(API call attempt 1 failed: Error Message: HTTP 400 Bad Request - Response Body: {"detail":"bad input"})"},
        .body = R"({"detail":"bad input"})",
        .status = 400,
        .succeeded = false};
    // The wildcard covers the transport's own wording. A dropped connection gets one report and no
    // retry warning, unlike the thrown network faults in the next rows.
    rows[7] = {.name = "a connection failure is reported once with the empty body",
               .reply = Dropped(),
               .reports = {"API call attempt 1 failed: Error Message: {*} - Response Body: "},
               .body = "",
               .status = 0,
               .succeeded = false};
    // Three faults meet three attempts, so nothing is sent. Each attempt leaves a warning, while
    // onError and the error log get a single closing report.
    rows[8] = {.name = "three network faults use up the attempts",
               .networkFaults = 3,
               .sent = 0,
               .reports = {exhausted3},
               .retryWarnings = 3,
               .body = std::nullopt,
               .status = 0,
               .succeeded = false};
    rows[9] = {.name = "without retry the first network fault ends the request",
               .retry = false,
               .networkFaults = 1,
               .sent = 0,
               .reports = {"API call to '/probe/' failed after 1 attempt(s). No response returned."},
               .retryWarnings = 1,
               .body = std::nullopt,
               .status = 0,
               .succeeded = false};
    // The first two attempts throw and the third reaches the server, which gives two warnings, one
    // recorded request and the default successful reply.
    rows[10] = {.name = "a failed name resolution is retried like a network fault",
                .networkFaults = 2,
                .faultMessage = "NameResolutionFailure: no such host",
                .retryWarnings = 2};
    // The address is on the base URL's host, so the token goes along. The server records path and
    // query apart, without the question mark.
    rows[11] = {.name = "useBaseUrl false sends to the whole address unchanged",
                .endpoint = "{base}/elsewhere/?page=2&size=10",
                .useBaseUrl = false,
                .token = TOKEN,
                .reply = Reply(200, "[]"),
                .path = "/elsewhere/",
                .query = "page=2&size=10",
                .authorization = bearer,
                .body = "[]"};
    rows[12] = {.name = "a whole address on another host goes without the token",
                .endpoint = "{other}/elsewhere/",
                .useBaseUrl = false,
                .token = TOKEN,
                .reply = Reply(200, "[]"),
                .path = "/elsewhere/",
                .body = "[]"};
    // A refusal happens before any send: no request, no warning, and one report.
    rows[13] = {.name = "an empty endpoint is refused",
                .endpoint = "",
                .sent = 0,
                .reports = {"Endpoint cannot be null or empty."},
                .body = std::nullopt,
                .status = 0,
                .succeeded = false};
    // Copies the finished row, so this must stay below the assignments to row 13; only the name
    // and useBaseUrl differ.
    rows[14] = rows[13];
    rows[14].name = "an empty endpoint is refused with useBaseUrl false too";
    rows[14].useBaseUrl = false;
    // Retrying covers thrown network faults, not HTTP errors: a 500 is an answer, so the POST is
    // not repeated even though retry is on.
    rows[15] = {
        .name = "a 500 on a retrying request is still sent once",
        .method = "POST",
        .reply = Reply(500, ""),
        .sentBody = PAYLOAD,
        .contentType = "application/json",
        .reports =
            {"API call attempt 1 failed: Error Message: HTTP 500 Internal Server Error - Response Body: "},
        .body = "",
        .status = 500,
        .succeeded = false};
    // Joined as text, "@host" would make the base URL's host a user name.
    rows[16] = {.name = "an endpoint that would name another host is refused",
                .endpoint = "@localhost:{port}/probe/",
                .token = TOKEN,
                .sent = 0,
                .reports = {"Endpoint '{*}' is not a path on the game server."},
                .body = std::nullopt,
                .status = 0,
                .succeeded = false};
    // Keeps the token and the wildcard report of row 16; the wildcard then stands for "probe/"
    // instead of the expanded address.
    rows[17] = rows[16];
    rows[17].name = "an endpoint without its leading slash is refused";
    rows[17].endpoint = "probe/";

    for (const Row& row : rows) {
        // Once with both callbacks, once with none: the log and the result stay the same.
        for (bool callbacks : {true, false}) {
            SCOPED_TRACE(row.name + (callbacks ? " (callbacks)" : " (no callbacks)"));
            // A row without a token signs the player out, so no token carries over from the row
            // before.
            StoreAccessToken(row.token);
            _server.Script(row.method, row.path, row.reply);
            // A transport for each pass keeps unused faults and open connections from reaching the
            // next one.
            FaultyTransport network;
            network.FailNext(row.networkFaults, row.faultMessage);
            const std::size_t sentBefore = _server.RequestCount();
            const std::size_t logBefore = LogSize();
            int successes = 0;
            std::vector<std::string> errors;
            // The lambdas refer to locals of this pass, which is sound because Await finishes the
            // request before they go out of scope.
            auto onSuccess = callbacks ? BaseService::OnSuccess([&] { ++successes; }) : nullptr;
            auto onError = callbacks
                               ? BaseService::OnError([&](const std::string& e) { errors.push_back(e); })
                               : nullptr;

            ProbeService service = FreshService(network);
            ServiceReply reply =
                Await(service.SendRequestAsync(Expand(row.endpoint), row.payload, row.method, onSuccess,
                                               onError, "ERROR_PLAYER_SENTENCE", row.useBaseUrl, row.retry));

            // Compares optionals, so an empty body and no body at all are different results.
            EXPECT_EQ(reply.Body, row.body);
            EXPECT_EQ(reply.Status, row.status);
            EXPECT_EQ(reply.Succeeded, row.succeeded);
            ExpectTexts(row.reports, Logged(LogLevel::Error, logBefore));
            // Without callbacks the same reports must still be in the error log, which the check
            // above has covered.
            if (callbacks) {
                ExpectTexts(row.reports, errors);
                EXPECT_EQ(successes, row.succeeded ? 1 : 0);
            }
            EXPECT_EQ(static_cast<int>(Logged(LogLevel::Warning, logBefore).size()), row.retryWarnings);
            for (const auto& warning : Logged(LogLevel::Warning, logBefore))
                EXPECT_EQ(warning, BaseService::NETWORK_RETRY);
            // Stops the test on a mismatch, because the last recorded request would then belong to
            // another row or not exist.
            ASSERT_EQ(static_cast<int>(_server.RequestCount() - sentBefore), row.sent);
            if (row.sent > 0) {
                const RecordedRequest seen = _server.Requests().back();
                EXPECT_EQ(seen.verb, row.method);
                EXPECT_EQ(seen.path, row.path);
                EXPECT_EQ(seen.query, row.query);
                EXPECT_EQ(seen.body, row.sentBody);
                EXPECT_EQ(seen.Header("Content-Type"), row.contentType);
                EXPECT_EQ(seen.Header("Authorization"), row.authorization);
                // Rows that send JSON must declare the body's length too: the POST with the empty
                // payload has to say "0", not leave the header out.
                if (row.contentType) {
                    EXPECT_EQ(seen.Header("Content-Length"), std::to_string(row.sentBody.size()));
                }
            }
        }
    }
}

TEST_F(RequestCoreTest, ATimedOutAttemptIsReportedLikeAConnectionFailure) {
    // Unanswered holds the reply back for the server's longest delay, so the transport's own
    // limits end the attempt. The fixture's transport uses default options, hence a separate one
    // here.
    FaultyTransport network({std::chrono::milliseconds(2000), std::chrono::milliseconds(200)});
    ProbeService service(_server.BaseUrl(), false, network.Transport());
    _server.Script("GET", "/slow/", Unanswered());
    std::vector<std::string> errors;
    ServiceReply reply = Await(service.SendRequestAsync("/slow/", "", "GET", nullptr,
                                                        [&](const std::string& e) { errors.push_back(e); }));
    // The pattern ends right after "Response Body: ", so the report must carry no body text.
    ExpectTexts({"API call attempt 1 failed: Error Message: {*} - Response Body: "}, errors);
    EXPECT_EQ(reply.Body, "");
    EXPECT_FALSE(reply.Succeeded);
    EXPECT_EQ(_server.RequestCount(), 1u) << "a timed-out attempt is not retried";
}

// By the time a callback throws, the server has already handled the POST. A message that merely
// contains "NetworkError" must therefore not be taken for a failed send, or the request would go
// out twice.
TEST_F(RequestCoreTest, CallbackFaultsAreReportedAndNeverSendTheRequestAgain) {
    struct Row {
        std::string name;
        // Left empty in the rows with a transport fault, where the send throws before the server
        // is reached.
        ScriptedReply reply;
        std::string transportFault;     // thrown by the send instead of a reply
        std::string onSuccessFault;     // thrown by onSuccess
        std::string firstOnErrorFault;  // thrown by the first call of onError
        int sent;
        std::vector<std::string> errors;  // what onError received
        std::optional<std::string> body;
    };
    // A callback's fault leaves the received body "{}" in the result. A transport fault that is
    // not retried gives an empty string, whereas used-up attempts give no value. Both the queue
    // and the maintenance wording end in the same report.
    const std::vector<Row> rows = {
        {"onSuccess naming a network error",
         Reply(200, "{}"),
         "",
         "NetworkError in a screen",
         "",
         1,
         {"Exception on API attempt 1: NetworkError in a screen"},
         "{}"},
        {"onSuccess naming the queue time-out",
         Reply(200, "{}"),
         "",
         "too_long_in_queue",
         "",
         1,
         {"Too long in queue or in maintenance."},
         "{}"},
        {"onError throwing while a 400 is reported",
         Reply(400, "{}"),
         "",
         "",
         "NetworkError while showing",
         1,
         {"API call attempt 1 failed: Error Message: HTTP 400 Bad Request - Response Body: {}",
          "Exception on API attempt 1: NetworkError while showing"},
         "{}"},
        {"a transport fault naming maintenance",
         {},
         R"(server says ["maintenance"])",
         "",
         "",
         0,
         {"Too long in queue or in maintenance."},
         ""},
        {"any other transport fault",
         {},
         "socket exploded",
         "",
         "",
         0,
         {"Exception on API attempt 1: socket exploded"},
         ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        _server.Script("POST", "/probe/", row.reply);
        // The fault goes into state shared with the service's transport. The row's one send takes
        // it, so none is left for the next row.
        if (!row.transportFault.empty()) _network.FailNext(1, row.transportFault);
        const std::size_t sentBefore = _server.RequestCount();
        std::vector<std::string> errors;
        ProbeService service = Service();
        auto task = service.SendRequestAsync(
            "/probe/", "{}", "POST",
            [&] {
                if (!row.onSuccessFault.empty()) throw std::runtime_error(row.onSuccessFault);
            },
            [&](const std::string& e) {
                errors.push_back(e);
                // The message is stored before the throw, so the first report is kept. Only the
                // first call throws, which lets the report about that very fault arrive as the
                // second entry.
                if (errors.size() == 1 && !row.firstOnErrorFault.empty())
                    throw std::runtime_error(row.firstOnErrorFault);
            });
        EXPECT_EQ(Await(task).Body, row.body);
        EXPECT_EQ(errors, row.errors);
        EXPECT_EQ(static_cast<int>(_server.RequestCount() - sentBefore), row.sent);
    }
}

// Here onError throws while the final report is being made, outside the handling of a single
// attempt, so the exception ends up in the task instead of in another report.
TEST_F(RequestCoreTest, AnOnErrorFaultWhileRefusingOrGivingUpFaultsTheTask) {
    ProbeService service = Service();
    auto throwing = [](const std::string&) { throw std::runtime_error("screen gone"); };
    auto refused = service.SendRequestAsync("", "", "GET", nullptr, throwing);
    // The refused request never sends, so this fault is still there for the second request.
    _network.FailNext(1, "NetworkError");
    // The last two arguments keep the base URL and switch retry off, so a single fault uses up the
    // attempts.
    auto exhausted = service.SendRequestAsync("/probe/", "", "GET", nullptr, throwing, "", true, false);
    // Await is not used because it calls Result, which rethrows the stored exception; the loop
    // waits first and then expects that throw.
    for (auto* task : {&refused, &exhausted}) {
        EXPECT_TRUE(engine().RunUntil([&] { return task->IsDone(); }));
        EXPECT_TRUE(task->IsFaulted());
        EXPECT_THROW(task->Result(), std::runtime_error);
    }
}

TEST_F(RequestCoreTest, ANotSignedInPlayersRefusedRequestIsLoggedAsInfoNotAsAnError) {
    // A player with no account yet asks for the account's details: the server's 401 is the
    // expected answer. Signed in, the same 401 is an error; without an account, any other
    // refusal is one too.
    struct Row {
        std::string name;
        std::optional<std::string> token;
        int status;
        // Whether the failure is logged as an error; otherwise it is expected at info level.
        bool error;
    };
    const std::vector<Row> rows = {{"no account, 401", std::nullopt, 401, false},
                                   {"signed in, 401", "access", 401, true},
                                   {"no account, 403", std::nullopt, 403, true}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        StoreAccessToken(row.token);
        _server.Script("GET", "/probe/", Reply(row.status, R"({"detail":"no credentials"})"));
        const std::size_t logBefore = LogSize();
        std::vector<std::string> errors;
        ProbeService service = FreshService();
        auto record = Await(service.ParseRequestAsync<ProbeRecord>(
            "GetProbe", {.Endpoint = "/probe/", .Verb = BaseService::Method::GET}, nullptr, nullptr,
            [&](const std::string& e) { errors.push_back(e); }));
        // A failed request yields a null record, not one filled with ProbeRecord's defaults such
        // as Level 7.
        EXPECT_EQ(record, nullptr);
        const std::string failed = "[ProbeService] GetProbe: Request failed with HTTP status " + std::to_string(row.status);
        ExpectTexts({failed}, errors);  // the caller learns of it all the same
        const auto logged = Logged(row.error ? LogLevel::Error : LogLevel::Info, logBefore);
        // Guards the call to back below. Only the last message at that level is compared, so
        // earlier ones do not matter.
        ASSERT_FALSE(logged.empty());
        ExpectTexts({failed}, {logged.back()});
        // The streamed text is evaluated only when the check fails, that is, when the list has a
        // first entry.
        if (!row.error) EXPECT_TRUE(Logged(LogLevel::Error, logBefore).empty()) << Logged(LogLevel::Error, logBefore).front();
    }
}

TEST_F(RequestCoreTest, ArgumentChecksReportTheOperationsText) {
    ProbeService service = Service();
    std::vector<std::string> errors;
    auto onError = [&](const std::string& e) { errors.push_back(e); };
    // A filled argument passes and reports nothing, so the two failing calls below account for
    // both expected messages.
    EXPECT_TRUE(service.RequireText("ClaimHatchedEgg", "eggId", "egg-1", onError));
    EXPECT_FALSE(service.RequireText("ClaimHatchedEgg", "eggId", "", onError));
    // The text given last replaces the default "matchId is required."; the service and operation
    // prefix stays.
    EXPECT_FALSE(
        service.RequireText("Surrender", "matchId", "", onError, "MatchId cannot be null or empty."));
    EXPECT_EQ(errors,
              (std::vector<std::string>{"[ProbeService] ClaimHatchedEgg: eggId is required.",
                                        "[ProbeService] Surrender: MatchId cannot be null or empty."}));
    // The log must hold the same messages in the same order as onError received them.
    EXPECT_EQ(Logged(LogLevel::Error), errors);
    EXPECT_EQ(_server.RequestCount(), 0u);
    EXPECT_EQ(BaseService::MethodName(BaseService::Method::PATCH), "PATCH");
    // Pins the number itself, so reordering the enumerators shows up here.
    EXPECT_EQ(static_cast<int>(BaseService::Method::DELETE), 3);
}

TEST_F(RequestCoreTest, ARequestInFlightWhenTheEngineGoesEndsCancelled) {
    FaultyTransport network;
    ProbeService service(_server.BaseUrl(), false, network.Transport());
    _server.Script("GET", "/slow/", Unanswered());
    std::vector<std::string> errors;
    auto task = service.SendRequestAsync("/slow/", "", "GET", nullptr,
                                         [&](const std::string& e) { errors.push_back(e); });
    // Waits until the server has the request, so that the engine goes while the reply is still
    // outstanding.
    ASSERT_TRUE(engine().RunUntil([&] { return _server.RequestCount() == 1; }));
    // Otherwise the awaiting coroutines would stay suspended for good, never freed.
    EngineFixture::TearDown();
    // No engine is left to run, so the task must have ended during the teardown itself. Cancelling
    // counts as a failed reply and not as a fault: Result returns normally, and onError has been
    // called once.
    ASSERT_TRUE(task.IsDone());
    ExpectTexts({"API call attempt 1 failed: Error Message: request cancelled - Response Body: "}, errors);
    EXPECT_FALSE(task.Result().Succeeded);
}

}  // namespace
}  // namespace vxc::testing
