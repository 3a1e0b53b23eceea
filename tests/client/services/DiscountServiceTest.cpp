/*
 * Checks DiscountService: the bodies it posts, the reply fields it reads, and how it ends when a
 * reply is bad. Three outcomes are kept apart. A readable reply gives a record, an empty or null
 * one gives no record but still counts as success, and an unreadable or missing one faults the
 * task with ReplyError. An error status with a JSON object gives no record and an error text.
 * DiscountExists answers with a plain bool and turns a missing reply into false.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/services/DiscountService.h"
#include "tests/client/services/ServiceFixture.h"

namespace vxc::testing {
namespace {

using engine::Task;

class DiscountServiceTest : public ServiceFixture {
protected:
    DiscountService Discounts() const {
        return DiscountService(_server.BaseUrl(), false, _network.Transport());
    }

    // Runs the task to its end; true when it faulted with the reply error.
    template <class T>
    bool FaultsWithReplyError(const Task<T>& task) {
        // The task is run to its end here, not awaited, so that its stored error can be examined
        // by type without escaping into the test.
        EXPECT_TRUE(engine().RunUntil([&] { return task.IsDone(); })) << "the task did not end";
        // A task that ended normally, with or without a record, does not count as a fault.
        if (!task.IsFaulted()) return false;
        try {
            std::rethrow_exception(task.Error());
        } catch (const DiscountService::ReplyError&) {
            // Only ReplyError counts. Another exception type gives false, so the tests also pin
            // which error the task carries.
            return true;
        } catch (...) {
            return false;
        }
    }
};

// Gives operations with different record types the one result type that the table needs.
// DiscountExists already returns Task<bool> and goes without it.
template <class T>
Task<bool> HasRecord(Task<std::shared_ptr<T>> task) {
    co_return (co_await task) != nullptr;
}

// One table entry. Unlike the error callback, onSuccess receives no record, so the loop can only
// count its calls. The unnamed namespace keeps this type apart from other test files' types of the
// same name.
struct Row {
    std::string name{};
    std::function<Task<bool>(const DiscountService&, BaseService::OnSuccess, BaseService::OnError)> run{};
    std::string reply{};
    std::string verb{};
    std::string path{};
    std::string body{};
    std::string error{};
};

TEST_F(DiscountServiceTest, EachOperationSendsItsBodyAndYieldsTheRecord) {
    // The bodies are compared as text, which pins key order and number format: points given as 5
    // are sent as 5.0. A missing wallet address is sent as null, while a missing uid in
    // DiscountExists leaves an empty path segment, hence the double slash.
    const std::vector<Row> rows = {
        {.name = "points",
         .run = [](auto& s, auto ok, auto err) { return HasRecord(s.CheckAvailablePoints("0xA", ok, err)); },
         .reply = R"({"points":40.5})",
         .verb = "POST",
         .path = "/shop/discounts/points-available/",
         .body = R"({"wallet_address":"0xA"})"},
        {.name = "estimate",
         .run = [](auto& s, auto ok, auto err) { return HasRecord(s.EstimateDiscount("s1", 5, ok, err)); },
         .reply = R"({"amount":12.5})",
         .verb = "POST",
         .path = "/shop/discounts/estimate/",
         .body = R"({"uid":"s1","points":5.0})"},
        {.name = "mobile estimate: coins first",
         .run = [](auto& s, auto ok,
                   auto err) { return HasRecord(s.EstimateDiscountMobile("abc", 3, ok, err)); },
         .reply = R"({"amount":9.0})",
         .verb = "POST",
         .path = "/shop/discounts/mobile/estimate/",
         .body = R"({"coins":3.0,"shop_item_uid":"abc"})"},
        {.name = "mobile create",
         .run = [](auto& s, auto ok,
                   auto err) { return HasRecord(s.CreateDiscountMobile("abc", 2.5, ok, err)); },
         .reply = R"({"success":true})",
         .verb = "POST",
         .path = "/shop/discounts/mobile/create/",
         .body = R"({"coins":2.5,"shop_item_uid":"abc"})"},
        {.name = "investment without an address",
         .run = [](auto& s, auto ok,
                   auto err) { return HasRecord(s.CreateInvestment(std::nullopt, 5, "s1", ok, err)); },
         .reply = R"({"message":"sign me"})",
         .verb = "POST",
         .path = "/shop/discounts/create-investment/",
         .body = R"({"wallet_address":null,"invested_points":5.0,"shop_item_uid":"s1"})"},
        {.name = "confirmation",
         .run =
             [](auto& s, auto ok, auto err) {
                 // The arguments go in the order address, message, signature, points, item. The
                 // three texts differ, so swapping two of them would change the expected body.
                 return HasRecord(s.DiscountConfirmInvestment("0xA", "m", "sig", 5, "s1", ok, err));
             },
         .reply = R"({"discount_id":4})",
         .verb = "POST",
         .path = "/shop/discounts/confirm-investment/",
         .body = R"({"wallet_address":"0xA","message":"m","message_signature":"sig",)"
                 R"("invested_points":5.0,"shop_item_uid":"s1"})"},
        {.name = "active list",
         .run = [](auto& s, auto ok, auto err) { return HasRecord(s.GetActiveDiscountsList(ok, err)); },
         .reply = "[]",
         .verb = "GET",
         .path = "/shop/discounts/active/"},
        {.name = "exists",
         .run = [](auto& s, auto ok, auto err) { return s.DiscountExists("s1", ok, err); },
         .reply = R"({"item_uid":"s1"})",
         .verb = "GET",
         .path = "/shop/discounts/active/s1/"},
        {.name = "exists without a uid",
         .run = [](auto& s, auto ok, auto err) { return s.DiscountExists(std::nullopt, ok, err); },
         .reply = "{}",
         .verb = "GET",
         .path = "/shop/discounts/active//"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Requests add up over the rows, so the exchange check needs to know where this one
        // starts.
        const std::size_t sentBefore = _server.RequestCount();
        _server.Script(row.verb, row.path, Reply(200, row.reply));
        std::vector<std::string> errors;
        int successes = 0;
        const DiscountService service = Discounts();
        EXPECT_TRUE(Await(row.run(
            service, [&] { ++successes; }, [&](const std::string& e) { errors.push_back(e); })));
        ExpectExchange(row, sentBefore, errors);
        // onSuccess must run exactly once per operation, including for the active list, whose
        // reply is an empty array.
        EXPECT_EQ(successes, 1);
    }
    // The log is checked after all rows: a successful exchange writes nothing to it.
    EXPECT_TRUE(_log.Entries().empty());
}

TEST_F(DiscountServiceTest, RepliesAreReadWithTheServersKeysAndTypes) {
    // The nested object uses camel-case keys and sends its numbers as text, unlike the outer one.
    // The discount id is a number here but a text in the mobile reply below.
    _server.Script("POST", "/shop/discounts/confirm-investment/",
                   Reply(200, R"({"discount_id":17,"discount_percentage":25,"confirm_response":)"
                              R"({"message":"ok","subtractedPoints":"5","pointsLeft":"95"}})"));
    _server.Script(
        "POST", "/shop/discounts/mobile/create/",
        Reply(200, R"({"success":true,"spend_coins":3.5,"discount_id":"d-17","discount_percentage":10})"));
    // The key extra has no counterpart in the checks below; it is there to show that an unknown
    // key does not make the reply unreadable.
    _server.Script(
        "GET", "/shop/discounts/active/",
        Reply(200, R"([{"item_uid":"s1","item_title":"Crate","item_price":300,"invested_points":20,)"
                   R"("discount_percentage":15,"created_at":"2026-03-01T10:20:30Z","extra":true}])"));
    const DiscountService service = Discounts();
    const auto confirmed = Await(service.DiscountConfirmInvestment("0xA", "m", "s", 5, "s1"));
    ASSERT_NE(confirmed, nullptr);
    EXPECT_EQ(confirmed->DiscountID, 17);
    EXPECT_EQ(confirmed->DiscountPercentage, 25);
    EXPECT_EQ(confirmed->ConfirmResponse.SubtractedPoints, "5");
    EXPECT_EQ(confirmed->ConfirmResponse.PointsLeft, "95");

    const auto mobile = Await(service.CreateDiscountMobile("s1", 3.5));
    ASSERT_NE(mobile, nullptr);
    EXPECT_TRUE(mobile->IsSuccess);
    EXPECT_FLOAT_EQ(mobile->SpentCoins, 3.5f);
    EXPECT_EQ(mobile->DiscountID, "d-17");

    const auto list = Await(service.GetActiveDiscountsList());
    ASSERT_NE(list, nullptr);
    // This has to be an ASSERT, because the lines below index the first element.
    ASSERT_EQ(list->size(), 1u);
    EXPECT_EQ((*list)[0].ItemUid, "s1");
    EXPECT_EQ((*list)[0].ItemPrice, 300);
    // The trailing Z means UTC, so the expected value is the day 2026-03-01 plus 10 hours, 20
    // minutes and 30 seconds, with no time zone applied.
    EXPECT_EQ((*list)[0].CreatedAt,
              platform::json::TimePoint(std::chrono::sys_days(std::chrono::year(2026) / 3 / 1) +
                                        std::chrono::hours(10) + std::chrono::minutes(20) +
                                        std::chrono::seconds(30)));
}

TEST_F(DiscountServiceTest, EmptyOrNullRepliesGiveNoRecordAfterOnSuccess) {
    // A body of blanks is treated like an empty one, and not as JSON that fails to parse.
    for (const std::string body : {"", "   ", "null"}) {
        SCOPED_TRACE("reply '" + body + "'");
        _server.Script("GET", "/shop/discounts/active/", Reply(200, body));
        bool succeeded = false;
        // onSuccess tells that the request succeeded, not that a record exists, so callers still
        // have to test the result for null.
        EXPECT_EQ(Await(Discounts().GetActiveDiscountsList([&] { succeeded = true; })), nullptr);
        EXPECT_TRUE(succeeded);
    }
}

TEST_F(DiscountServiceTest, AnErrorBodyIsNeverAPriceOrADiscount) {
    _server.Script("POST", "/shop/discounts/estimate/", Reply(500, R"({"detail":"down"})"));
    // This body would read as a successful discount if the status were ignored, so the 400 has to
    // be checked before the record is built.
    _server.Script("POST", "/shop/discounts/mobile/create/",
                   Reply(400, R"({"success":true,"discount_id":"x"})"));
    _server.Script("GET", "/shop/discounts/active/s1/", Reply(404, R"({"detail":"Not found."})"));
    std::vector<std::string> errors;
    bool succeeded = false;
    // The three calls share this flag, so a single wrong onSuccess call is enough to fail the
    // test.
    auto ok = [&] { succeeded = true; };
    auto onError = [&](const std::string& e) { errors.push_back(e); };
    const DiscountService service = Discounts();
    EXPECT_EQ(Await(service.EstimateDiscount("s1", 5, ok, onError)), nullptr);
    EXPECT_EQ(Await(service.CreateDiscountMobile("s1", 5, ok, onError)), nullptr);
    EXPECT_FALSE(Await(service.DiscountExists("s1", ok, onError)));
    EXPECT_FALSE(succeeded);
    // There is one text for each call and each names attempt 1: an error status is not retried.
    ExpectTexts({"API call attempt 1 failed: {*}", "API call attempt 1 failed: {*}",
                 "API call attempt 1 failed: {*}"},
                errors);
}

TEST_F(DiscountServiceTest, AMissingOrUnreadableReplyFaultsTheTask) {
    struct Case {
        std::string name;
        ScriptedReply reply;
    };
    // The cases are text that is no JSON, the wrong JSON type, an error status without a JSON
    // body, and a field of the wrong type. They must fault, whereas the JSON error bodies in the
    // test above only give null.
    const std::vector<Case> cases = {
        {"plain text", Reply(200, "OK")},
        {"an array for an object", Reply(200, "[1]")},
        {"error status with plain text", Reply(502, "Bad Gateway")},
        {"a text for the number", Reply(200, R"({"points":"many"})")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        _server.Script("POST", "/shop/discounts/points-available/", c.reply);
        EXPECT_TRUE(FaultsWithReplyError(Discounts().CheckAvailablePoints("0xA")));
    }

    // No reply after the retries: onError has the core's text, then the task faults.
    std::vector<std::string> errors;
    // Failing as many sends as there are attempts leaves none to reach the server, so no reply
    // exists to be read.
    _network.FailNext(BaseService::MaxRetries, "NetworkError");
    EXPECT_TRUE(FaultsWithReplyError(Discounts().CheckAvailablePoints(
        "0xA", nullptr, [&](const std::string& e) { errors.push_back(e); })));
    ExpectTexts(
        {"API call to '/shop/discounts/points-available/' failed after 3 attempt(s). No response returned."},
        errors);

    // DiscountExists reads no record and never faults: false.
    _network.FailNext(BaseService::MaxRetries, "NetworkError");
    EXPECT_FALSE(Await(Discounts().DiscountExists("s1")));
    // An empty 200 reply means that no discount was found. The sent request alone is not enough
    // for true.
    _server.Script("GET", "/shop/discounts/active/s1/", Reply(200, ""));
    EXPECT_FALSE(Await(Discounts().DiscountExists("s1")));
}

}  // namespace
}  // namespace vxc::testing
