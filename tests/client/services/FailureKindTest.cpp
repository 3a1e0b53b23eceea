// The kind of a failure travels from the request core to the caller's onError: a refusal by the
// server is told apart from an unreachable server and a server error.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/records/UserOnboardingInfoResponse.h"
#include "client/services/OnboardingService.h"
#include "client/services/RegistrationService.h"
#include "engine/DeviceClock.h"
#include "tests/client/services/ServiceFixture.h"

namespace vxc::testing {
namespace {

// Adds nothing to ServiceFixture, which supplies the scripted _server, the default _network and
// the helpers Reply, Dropped and Await used below.
class FailureKindTest : public ServiceFixture {};

// Each row plays one reply to two services in turn, a sign-in first and a plain read second, and
// collects the kind that each onError sees. The order of the two calls is the order of the
// expected list.
TEST_F(FailureKindTest, EachFailureReachesOnErrorWithItsKind) {
    // This reply announces status 200 but breaks off inside its body. The row expects Unreachable,
    // so an incomplete body counts as no answer, whatever its status was.
    ScriptedReply cut = Reply(200, std::string(4000, 'x'));
    cut.drop = ScriptedReply::Drop::MidBody;
    struct Row {
        std::string name;
        ScriptedReply reply;
        FailureKind sign;     // LoginWithRefreshToken (reads error bodies)
        FailureKind details;  // GetOnboardingInfo (parses replies only)
    };
    // The columns part only in the last row. {"name":"Ann"} is readable JSON without a token, so
    // the sign-in counts as Refused while the details read accepts it. None in the details column
    // means that onError must not run, not that it runs with that kind.
    const std::vector<Row> rows = {
        {"refused", Reply(401, R"({"detail":"token not valid"})"), FailureKind::Refused,
         FailureKind::Refused},
        {"forbidden", Reply(403, ""), FailureKind::Refused, FailureKind::Refused},
        {"server error", Reply(502, "bad gateway"), FailureKind::ServerError, FailureKind::ServerError},
        {"dropped", Dropped(), FailureKind::Unreachable, FailureKind::Unreachable},
        {"cut short", cut, FailureKind::Unreachable, FailureKind::Unreachable},
        {"unreadable", Reply(200, "{not json"), FailureKind::ServerError, FailureKind::ServerError},
        {"a reply without its token", Reply(200, R"({"name":"Ann"})"), FailureKind::Refused,
         FailureKind::None},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        _server.Script("POST", "/user/auth/refresh/", row.reply);
        _server.Script("GET", "/user/detail/", row.reply);
        const FaultyTransport network;
        RegistrationService registration(_server.BaseUrl(), false, network.Transport(), "vxctest");
        OnboardingService onboarding(_server.BaseUrl(), false, network.Transport());

        std::vector<FailureKind> kinds;
        // The kind has to be read inside the callback, because it is back to None once the awaited
        // call is over.
        auto onError = [&](const std::string&) { kinds.push_back(BaseService::CurrentFailureKind()); };
        Await(registration.LoginWithRefreshToken("ref-SECRET", engine::DeviceClock::UtcNow(), nullptr,
                                                 onError));
        Await(onboarding.GetOnboardingInfo(nullptr, onError));
        // The "server error" row expects {ServerError, ServerError}, the last row just {Refused}.
        // A details callback that ran with None would make the list {Refused, None} and fail the
        // comparison.
        const std::vector<FailureKind> expected = row.details == FailureKind::None
                                                      ? std::vector<FailureKind>{row.sign}
                                                      : std::vector<FailureKind>{row.sign, row.details};
        EXPECT_EQ(kinds, expected);
        EXPECT_EQ(BaseService::CurrentFailureKind(), FailureKind::None) << "only while onError runs";
    }

    // An argument check is the client's own: no kind.
    RegistrationService registration(_server.BaseUrl(), false, _network.Transport(), "vxctest");
    // Starts at a kind other than the expected one, so None at the end proves that the callback
    // ran and wrote it.
    FailureKind seen = FailureKind::Refused;
    Await(registration.LoginWithRefreshToken(
        "", engine::DeviceClock::UtcNow(), nullptr,
        [&](const std::string&) { seen = BaseService::CurrentFailureKind(); }));
    EXPECT_EQ(seen, FailureKind::None);
}

// A pass-through caller that must tell a refusal for good from a missing token reads the failed
// exchange's status and body while its onError runs.
TEST_F(FailureKindTest, TheFailedExchangeIsAtHandWhileOnErrorRuns) {
    RegistrationService registration(_server.BaseUrl(), false, _network.Transport(), "vxctest");
    struct Row {
        ScriptedReply reply;
        long status;
        std::string body;
        bool atHand;
    };
    const std::vector<Row> rows = {
        {Reply(400, R"({"detail":"bad code"})"), 400, R"({"detail":"bad code"})", true},
        {Reply(401, ""), 401, "", true},
        {Reply(503, "busy"), 503, "busy", true},
    };
    for (const Row& row : rows) {
        _server.Script("POST", "/user/password/reset/request/", row.reply);
        bool atHand = false;
        // No scripted reply has status -1, so a callback that never ran cannot look like a match.
        long status = -1;
        std::string body;
        Await(registration.ResetPasswordRequest("ann@example.test", nullptr, [&](const std::string&) {
            // The failed reply is at hand only during the callback, so status and body are copied
            // out instead of keeping the pointer.
            const ServiceReply* failed = BaseService::CurrentFailedReply();
            atHand = failed != nullptr;
            if (failed) {
                status = failed->Status;
                // Body is optional, and a missing one is read as "". The 401 row therefore accepts
                // either an absent or an empty body.
                body = failed->Body.value_or("");
            }
        }));
        EXPECT_EQ(atHand, row.atHand) << row.status;
        if (row.atHand) {
            EXPECT_EQ(status, row.status);
            EXPECT_EQ(body, row.body);
        }
        EXPECT_EQ(BaseService::CurrentFailedReply(), nullptr) << "only while onError runs";
    }
}

}  // namespace
}  // namespace vxc::testing
