/*
 * Exercises the three ways in which a service can send a call, using a small probe service. The
 * parsing style turns the reply into a record, awaits an optional store step and then calls
 * onSuccess; a failure on that path yields null and one error text. The raw-text style hands on
 * the body whatever the status, and the pass-through style leaves the callbacks to the request
 * core, whose own wording then reaches the caller. Request counts are compared along the way to
 * show that a parsing failure does not send again.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "client/services/BaseService.h"
#include "tests/client/services/ServiceFixture.h"

namespace vxc::testing {
namespace {

using engine::LogLevel;
using engine::Task;

class CallStylesTest : public ServiceFixture {
protected:
    // The endpoint is taken by value so that it can be moved into the call; fields not named here
    // keep their defaults.
    ProbeService::Call Get(std::string endpoint = "/probe/") const {
        return {.Endpoint = std::move(endpoint), .Verb = BaseService::Method::GET};
    }
};

TEST_F(CallStylesTest, TheParsingStyleTakesItsErrorPathForEveryFailure) {
    // One reply with the rules to read it by and its single outcome: either a record and no error,
    // or an error and no record.
    struct Row {
        std::string name;
        ScriptedReply reply;
        ProbeService::ReplyRules rules;
        std::optional<ProbeRecord> record;  // none: the error path
        std::string error;                  // what onError receives
    };
    ProbeService::ReplyRules readsErrors;
    // With this set, the body of an error status is parsed like any other: the 401 case becomes a
    // record of defaults with level 7.
    readsErrors.ReadsErrorBody = true;
    ProbeService::ReplyRules worded;
    worded.Null = "Deserialized result is null";
    worded.Fault = "An unexpected error occurred: ";
    // Adds the body after the fault text, so the reply [1,2] gives an error that ends in
    // "Response: [1,2]".
    worded.FaultWithResponse = true;
    const std::vector<Row> rows = {
        {"a 200 record",
         Reply(200, R"({"name":"Ann","level":3,"extra":[1]})"),
         {},
         ProbeRecord{"Ann", 3},
         ""},
        {"missing keys keep their defaults", Reply(200, R"({"name":"Ann"})"), {}, ProbeRecord{"Ann", 7}, ""},
        {"a 200 null",
         Reply(200, "null"),
         {},
         std::nullopt,
         "[ProbeService] GetProbe: Deserialized object is null"},
        {"a 200 text that is no JSON",
         Reply(200, "<html>busy</html>"),
         {},
         std::nullopt,
         "[ProbeService] GetProbe: JSON deserialization failed - {*}"},
        {"a 200 record of the wrong shape",
         Reply(200, R"({"level":"high"})"),
         {},
         std::nullopt,
         "[ProbeService] GetProbe: JSON deserialization failed - {*}"},
        {"a 401 object body is a failure, not a record of defaults",
         Reply(401, R"({"detail":"token expired"})"),
         {},
         std::nullopt,
         "[ProbeService] GetProbe: Request failed with HTTP status 401"},
        {"a 500 with a body",
         Reply(500, "oops"),
         {},
         std::nullopt,
         "[ProbeService] GetProbe: Request failed with HTTP status 500"},
        {"an operation that reads error bodies takes the 401 object as its record",
         Reply(401, R"({"detail":"x"})"), readsErrors, ProbeRecord{"", 7}, ""},
        {"a connection failure leaves nothing to read",
         Dropped(),
         {},
         std::nullopt,
         "[ProbeService] GetProbe: Response is empty"},
        {"an empty 200", Reply(200, ""), {}, std::nullopt, "[ProbeService] GetProbe: Response is empty"},
        {"a 200 cut short after its headers reports the transport's description, not the status",
         CutShort(200, R"({"name":"Ann","level":3})"),
         {},
         std::nullopt,
         "[ProbeService] GetProbe: Request failed: {*}"},
        {"worded variants: null", Reply(200, "null"), worded, std::nullopt,
         "[ProbeService] GetProbe: Deserialized result is null"},
        {"worded variants: fault with the response", Reply(200, "[1,2]"), worded, std::nullopt,
         "[ProbeService] GetProbe: An unexpected error occurred: {*}. Response: [1,2]"},
    };
    // Signed in: a refusal is an error (the signed-out 401 is info, RequestCoreTest).
    StoreAccessToken("access");
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        _server.Script("GET", "/probe/", row.reply);
        // Marks the end of the log, so that the check below sees just the entries this row adds.
        const std::size_t logBefore = LogSize();
        std::vector<std::shared_ptr<ProbeRecord>> delivered;
        std::vector<std::string> errors;
        // A new service for each row keeps state inside it from carrying over from one case to the
        // next.
        ProbeService service = FreshService();
        auto record = Await(service.ParseRequestAsync<ProbeRecord>(
            "GetProbe", Get(), nullptr,
            [&](const std::shared_ptr<ProbeRecord>& r) { delivered.push_back(r); },
            [&](const std::string& e) { errors.push_back(e); }, row.rules));

        // The two branches exclude each other: a record means one delivery and no error, a failure
        // means a null result, no delivery and one error.
        if (row.record) {
            ASSERT_NE(record, nullptr);
            EXPECT_EQ(record->Name, row.record->Name);
            EXPECT_EQ(record->Level, row.record->Level);
            ASSERT_EQ(delivered.size(), 1u);
            EXPECT_EQ(delivered[0], record) << "onSuccess receives the very record the task yields";
            EXPECT_TRUE(errors.empty());
        } else {
            EXPECT_EQ(record, nullptr);
            EXPECT_TRUE(delivered.empty());
            // The service's text only: the core got no callbacks, its own texts go to the log.
            ExpectTexts({row.error}, errors);
            auto logged = Logged(LogLevel::Error, logBefore);
            ASSERT_FALSE(logged.empty());
            // The core may log errors of its own first, so the service's text is compared with the
            // last entry alone.
            ExpectTexts({row.error}, {logged.back()});
        }
        EXPECT_EQ(_server.Requests().size(), _server.RequestCount());
    }
    // One request per row, 13 in total, so a single retry after any failure would break the
    // equality.
    EXPECT_EQ(_server.RequestCount(), rows.size()) << "no parsing failure sends again";
}

// The record is taken by value and so lives in the coroutine's frame across the co_await. The
// service and the order list are references and must outlive the task.
Task<void> FollowUp(ProbeService& service, std::vector<std::string>& order,
                    std::shared_ptr<ProbeRecord> record, bool fail) {
    order.push_back("store " + record->Name);
    co_await service.SendRequestAsync("/follow-up/", "", "GET");
    order.push_back("follow-up done");
    // Thrown after the second entry is written, so a failing store still leaves both "store Ann"
    // and "follow-up done" in the order.
    if (fail) throw std::runtime_error("store refused");
}

TEST_F(CallStylesTest, TheRecordIsStoredAndItsFollowUpsAwaitedBeforeOnSuccess) {
    _server.Script("GET", "/probe/", Reply(200, R"({"name":"Ann"})"));
    _server.Script("GET", "/follow-up/", Reply(200, "{}"));
    struct Row {
        std::string name;
        bool storeFails;
        bool onSuccessFails;
        std::vector<std::string> order;
        std::vector<std::string> errors;
    };
    // In the last case the exception text contains "NetworkError" although the network is fine.
    // The count of two requests then shows that a fault in a callback is not taken for a
    // connection failure and retried.
    const std::vector<Row> rows = {
        {"all well", false, false, {"store Ann", "follow-up done", "onSuccess"}, {}},
        {"a store fault",
         true,
         false,
         {"store Ann", "follow-up done"},
         {"[ProbeService] GetProbe: JSON deserialization failed - store refused"}},
        {"an onSuccess fault",
         false,
         true,
         {"store Ann", "follow-up done", "onSuccess"},
         {"[ProbeService] GetProbe: JSON deserialization failed - NetworkError in the screen"}},
    };
    ProbeService service = Service();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const std::size_t sentBefore = _server.RequestCount();
        std::vector<std::string> order;
        std::vector<std::string> errors;
        // This lambda is no coroutine itself; it passes its captures to FollowUp and returns that
        // task, so nothing in the task refers back to the closure. The fail flag is copied per
        // row.
        ProbeService::Store<ProbeRecord> store =
            [&service, &order, fail = row.storeFails](std::shared_ptr<ProbeRecord> record) {
                return FollowUp(service, order, std::move(record), fail);
            };
        auto record = Await(service.ParseRequestAsync<ProbeRecord>(
            "GetProbe", Get(), store,
            [&](const std::shared_ptr<ProbeRecord>&) {
                order.push_back("onSuccess");
                if (row.onSuccessFails) throw std::runtime_error("NetworkError in the screen");
            },
            [&](const std::string& e) { errors.push_back(e); }));
        // The order proves that onSuccess waits for the store step and the request inside it, and
        // is skipped when that step throws.
        EXPECT_EQ(order, row.order);
        EXPECT_EQ(errors, row.errors);
        // A fault in the store or in onSuccess makes the result null, even though the reply itself
        // was parsed.
        EXPECT_EQ(record != nullptr, row.errors.empty());
        EXPECT_EQ(_server.RequestCount() - sentBefore, 2u) << "the reply and its follow-up, never a retry";
    }
}

TEST_F(CallStylesTest, RawTextHandsOnEveryReplyAndPassThroughHandsTheCallbacksToTheCore) {
    _server.Script("POST", "/raw/", Reply(404, R"({"detail":"no such code"})"));
    _server.Script("POST", "/empty/", Reply(200, ""));
    ProbeService service = Service();
    std::vector<std::string> texts;
    std::vector<std::string> errors;
    auto onText = [&](const std::string& t) { texts.push_back(t); };
    auto onError = [&](const std::string& e) { errors.push_back(e); };
    // Scripted to answer 404 with a body, which separates the styles: raw text treats it as a
    // result, pass-through as an error.
    const ProbeService::Call raw{.Endpoint = "/raw/", .Payload = "{}", .Verb = BaseService::Method::POST};

    EXPECT_EQ(Await(service.RawTextRequestAsync("RawProbe", raw, onText, onError)),
              R"({"detail":"no such code"})");
    EXPECT_EQ(texts, std::vector<std::string>{R"({"detail":"no such code"})"})
        << "an error body is the result too";
    EXPECT_TRUE(errors.empty());

    auto empty = raw;
    empty.Endpoint = "/empty/";
    // Without a body there is no text to hand on, so even a status of 200 gives an empty optional
    // and an error.
    EXPECT_EQ(Await(service.RawTextRequestAsync("RawProbe", empty, onText, onError)), std::nullopt);
    EXPECT_EQ(errors, std::vector<std::string>{"[ProbeService] RawProbe: Response is empty"});

    // Emptied so that the comparison below sees just what the next call reports.
    errors.clear();
    int successes = 0;
    // No operation name is passed, so the expected error has the core's wording with its attempt
    // number and status, and not the [ProbeService] prefix.
    Await(service.PassThroughRequestAsync(
        raw, [&] { ++successes; }, onError));
    EXPECT_EQ(successes, 0);
    EXPECT_EQ(
        errors,
        std::vector<std::string>{
            R"(API call attempt 1 failed: Error Message: HTTP 404 Not Found - Response Body: {"detail":"no such code"})"});
    errors.clear();
    // The same empty 200 that raw text reports as an error counts as a success here, because this
    // style does not need a body.
    Await(service.PassThroughRequestAsync(
        empty, [&] { ++successes; }, onError));
    EXPECT_EQ(successes, 1);
    EXPECT_TRUE(errors.empty());
}

}  // namespace
}  // namespace vxc::testing
