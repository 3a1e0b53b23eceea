/*
 * Checks the scripted server that other HTTP tests rely on, using a real HttpClient: how a
 * sequence of replies is played out, and what an unscripted route gets. Each request is sent and
 * awaited by Get, which pumps the main thread, so requests reach the server one at a time.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/http/HttpClient.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/MainThreadPump.h"

namespace vxc::testing {
namespace {

using platform::http::HttpClient;
using platform::http::HttpReply;
using platform::http::HttpRequest;

class LoopbackServerTest : public ::testing::Test {
protected:
    HttpReply Get(const std::string& path) {
        auto task = _client.Send(HttpRequest{"GET", _server.BaseUrl() + path, {}, ""});
        EXPECT_TRUE(PumpMainThreadUntil([&] { return task.IsDone(); }));
        return task.Result();
    }

    LoopbackServer _server;
    HttpClient _client;
};

TEST_F(LoopbackServerTest, SequenceAnswersInOrderThenRepeatsItsLastReply) {
    ScriptedReply busy;
    busy.status = 503;
    busy.body = "busy";
    ScriptedReply ok;
    ok.body = "ok";
    _server.ScriptSequence("GET", "/retry", {busy, ok});

    std::vector<long> statuses;
    std::vector<std::string> bodies;
    // Three requests for two scripted replies: 503, then 200, then the 200 again. The changing
    // query shows that a route is matched by its path alone.
    for (int i = 0; i < 3; ++i) {
        HttpReply reply = Get("/retry?attempt=" + std::to_string(i));
        statuses.push_back(reply.status);
        bodies.push_back(reply.body);
    }
    EXPECT_EQ(statuses, (std::vector<long>{503, 200, 200}));
    EXPECT_EQ(bodies, (std::vector<std::string>{"busy", "ok", "ok"}));
}

TEST_F(LoopbackServerTest, UnscriptedRouteGetsA404WithABodyAndIsLogged) {
    HttpReply reply = Get("/nowhere?q=1");
    EXPECT_EQ(reply.status, 404);
    EXPECT_FALSE(reply.body.empty());
    // An unscripted request is logged too, with its path and query split at the question mark.
    ASSERT_EQ(_server.RequestCount(), 1u);
    EXPECT_EQ(_server.Requests()[0].path, "/nowhere");
    EXPECT_EQ(_server.Requests()[0].query, "q=1");
}

}  // namespace
}  // namespace vxc::testing
