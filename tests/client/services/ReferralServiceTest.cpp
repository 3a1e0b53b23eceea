/*
 * Runs the two referral operations against a scripted server and checks the request sent, the
 * value yielded and the errors reported. Each table row scripts one reply, runs its operation
 * through a starter and leaves the comparison of the exchange to the fixture's ExpectExchange.
 * Both operations are brought to one shape, an optional text, so a single loop can judge them all.
 * A second test checks that the success callbacks get what the tasks yield.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/services/ReferralService.h"
#include "tests/client/services/ServiceFixture.h"

namespace vxc::testing {
namespace {

using engine::Task;

class ReferralServiceTest : public ServiceFixture {
protected:
    ReferralService Referral() const {
        return ReferralService(_server.BaseUrl(), false, _network.Transport());
    }
};

struct Row {
    std::string name{};
    // Runs the operation and gives what it yielded: the code or the text, none on a failure.
    std::function<Task<std::optional<std::string>>(const ReferralService&, BaseService::OnError)> run{};
    // The row about a reply without a code relies on this default: an empty object parses into a
    // record whose code is missing.
    ScriptedReply reply = Reply(200, "{}");
    // The request the server must see; no verb: nothing is sent.
    std::string verb{};
    std::string path{};
    std::string body{};
    // What onError receives; empty: no error.
    std::string error{};
    // Unset means the task must yield nothing, as in the rows that expect an error.
    std::optional<std::string> yields{};
};

// Keeps a failure apart from a record that lacks a code: a null record gives no value, a missing
// code gives "<no code>". Without that text both would look alike in the table.
Task<std::optional<std::string>> Code(Task<std::shared_ptr<ReferrerRequest>> task) {
    const auto record = co_await task;
    if (!record) co_return std::nullopt;
    co_return record->ReferrerCode.value_or("<no code>");
}

TEST_F(ReferralServiceTest, EachOperationSendsItsRequestAndReportsItsFailures) {
    // The address is captured by copy, because the starter is called after this maker has
    // returned.
    const auto patch = [](std::string address) {
        return [address](const ReferralService& s, BaseService::OnError onError) {
            return Code(s.PatchReferralCode(address, nullptr, onError));
        };
    };
    // This operation yields an optional text by itself, so it needs no Code around it. Its rows
    // show a looser rule than the other's: an empty code is sent, and the body of a 400 is yielded
    // as text, while an empty body is an error.
    const auto post = [](std::string code) {
        return [code](const ReferralService& s, BaseService::OnError onError) {
            return s.PostReferrerCode(code, nullptr, onError);
        };
    };
    const std::vector<Row> rows = {
        {.name = "referral code",
         .run = patch("0xWALLET"),
         .reply = Reply(200, R"({"referrer_code":"ANN-42"})"),
         .verb = "PATCH",
         .path = "/user/referrer-code/",
         .body = R"({"payput_wallet_addr":"0xWALLET"})",
         .yields = "ANN-42"},
        {.name = "referral code without an address",
         .run = patch(""),
         .error = "[ReferralService] PatchReferralCode: walletAddress is required."},
        {.name = "referral code, empty reply",
         .run = patch("0xWALLET"),
         .reply = Reply(200, ""),
         .verb = "PATCH",
         .path = "/user/referrer-code/",
         .body = R"({"payput_wallet_addr":"0xWALLET"})",
         .error = "[ReferralService] PatchReferralCode: Response is empty"},
        {.name = "referral code, null",
         .run = patch("0xWALLET"),
         .reply = Reply(200, "null"),
         .verb = "PATCH",
         .path = "/user/referrer-code/",
         .body = R"({"payput_wallet_addr":"0xWALLET"})",
         .error = "[ReferralService] PatchReferralCode: Deserialized object is null"},
        {.name = "referral code, not JSON",
         .run = patch("0xWALLET"),
         .reply = Reply(200, "oops"),
         .verb = "PATCH",
         .path = "/user/referrer-code/",
         .body = R"({"payput_wallet_addr":"0xWALLET"})",
         .error = "[ReferralService] PatchReferralCode: An unexpected error occurred: {*}. Response: oops"},
        {.name = "referral code, an error body is no code",
         .run = patch("0xWALLET"),
         .reply = Reply(500, R"({"detail":"boom"})"),
         .verb = "PATCH",
         .path = "/user/referrer-code/",
         .body = R"({"payput_wallet_addr":"0xWALLET"})",
         .error = "[ReferralService] PatchReferralCode: Request failed with HTTP status 500"},
        {.name = "referral code, a reply without a code",
         .run = patch("0xWALLET"),
         .verb = "PATCH",
         .path = "/user/referrer-code/",
         .body = R"({"payput_wallet_addr":"0xWALLET"})",
         .yields = "<no code>"},
        {.name = "referrer",
         .run = post("BOB-7"),
         .reply = Reply(201, R"({"egg":{"uid":"e1"}})"),
         .verb = "POST",
         .path = "/user/referrer/",
         .body = R"({"referrer_code":"BOB-7"})",
         .yields = R"({"egg":{"uid":"e1"}})"},
        {.name = "referrer, an empty code is sent as it is and the refusal is the text",
         .run = post(""),
         .reply = Reply(400, R"({"referrer_code":["This field may not be blank."]})"),
         .verb = "POST",
         .path = "/user/referrer/",
         .body = R"({"referrer_code":""})",
         .yields = R"({"referrer_code":["This field may not be blank."]})"},
        {.name = "referrer, empty reply",
         .run = post("BOB-7"),
         .reply = Reply(200, ""),
         .verb = "POST",
         .path = "/user/referrer/",
         .body = R"({"referrer_code":"BOB-7"})",
         .error = "[ReferralService] PostReferrerCode: Response is empty"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const std::size_t sentBefore = _server.RequestCount();
        // A row without a verb scripts nothing, since the argument check must stop it before a
        // request.
        if (!row.verb.empty()) _server.Script(row.verb, row.path, row.reply);
        std::vector<std::string> errors;
        const ReferralService service = Referral();
        // The lambda refers to the local errors list, so the task has to finish within this
        // iteration.
        EXPECT_EQ(Await(row.run(service, [&](const std::string& e) { errors.push_back(e); })), row.yields);
        ExpectExchange(row, sentBefore, errors);
    }
}

TEST_F(ReferralServiceTest, OnSuccessGetsWhatTheTaskYields) {
    _server.Script("PATCH", "/user/referrer-code/", Reply(200, R"({"referrer_code":"ANN-42"})"));
    _server.Script("POST", "/user/referrer/", Reply(200, "accepted"));
    const ReferralService service = Referral();
    std::shared_ptr<ReferrerRequest> code;
    // The macro binds code by reference and compares after the call, so it sees the pointer the
    // callback has set by then. Equal pointers mean the same record, not a copy; the next check
    // rules out that both are null.
    EXPECT_EQ(Await(service.PatchReferralCode("0xW", [&](const auto& r) { code = r; })), code);
    ASSERT_NE(code, nullptr);
    std::string text;
    EXPECT_EQ(Await(service.PostReferrerCode("ANN-42", [&](const std::string& t) { text = t; })), "accepted");
    EXPECT_EQ(text, "accepted");
}

}  // namespace
}  // namespace vxc::testing
