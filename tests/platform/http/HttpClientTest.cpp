/*
 * Drives HttpClient against a scripted loopback server and checks what arrives at each end:
 * requests, replies, kinds of failure, connection reuse and cancellation. A test scripts a route,
 * sends a request and pumps the main thread until the task is done, because replies are completed
 * through the main-thread queue. It then compares the reply with the script, and often the
 * server's request log with what was sent. An HTTP error status still counts as a completed
 * exchange; `completed` is false only when the exchange itself failed, was refused or was
 * cancelled.
 */
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/Task.h"
#include "platform/http/HttpClient.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/MainThreadPump.h"

namespace vxc::platform::http {
namespace {

using engine::Task;
using vxc::testing::LoopbackServer;
using vxc::testing::PumpMainThreadUntil;
using vxc::testing::RecordedRequest;
using vxc::testing::ScriptedReply;

// Pumps instead of blocking: the reply is completed on this very thread, so a plain wait here
// would hold up what it waits for.
HttpReply Await(const Task<HttpReply>& task) {
    EXPECT_TRUE(PumpMainThreadUntil([&] { return task.IsDone(); })) << "no reply in time";
    return task.Result();
}

HttpRequest Get(std::string url) { return HttpRequest{"GET", std::move(url), {}, ""}; }

// Every byte value, so a body cut at a NUL or re-encoded shows.
std::string PatternBody(std::size_t size, unsigned seed) {
    std::string body(size, '\0');
    // 31 is odd, so the values pass through all 256 before repeating; with seed 1 they begin 1,
    // 32, 63. Another seed gives a different body of the same size.
    for (std::size_t i = 0; i < size; ++i) body[i] = static_cast<char>((i * 31 + seed) % 256);
    return body;
}

class HttpClientTest : public ::testing::Test {
protected:
    std::string Url(const std::string& pathAndQuery) const { return _server.BaseUrl() + pathAndQuery; }

    LoopbackServer _server;  // first: outlives the client
    HttpClient _client;
};

TEST_F(HttpClientTest, SendsVerbHeadersAndBodyAsGiven) {
    struct Case {
        std::string verb;
        std::string body;
        // When empty, no Content-Type is sent and the server must see none, so a default added on
        // the way fails the test.
        std::optional<std::string> contentType;
    };
    const std::vector<Case> cases = {
        {"GET", "", std::nullopt},         {"POST", R"({"name":"a"})", "application/json"},
        {"POST", "", std::nullopt},  // no form content type of curl's own, length 0
        {"PUT", "put body", "text/plain"}, {"PATCH", R"({"level":2})", "application/json"},
        {"DELETE", "", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.verb + " body=" + c.body);
        ScriptedReply scripted;
        scripted.status = 201;
        scripted.body = "reply to " + c.verb;
        scripted.headers = {{"X-Reply", "r1"}};
        _server.Script(c.verb, "/echo", scripted);

        HttpRequest request{c.verb, Url("/echo?id=7&name=two"), {}, c.body};
        request.headers = {{"Authorization", "Bearer tok"}, {"X-Custom", "v1"}};
        if (c.contentType) request.headers.emplace_back("Content-Type", *c.contentType);

        HttpReply reply = Await(_client.Send(request));
        EXPECT_TRUE(reply.completed);
        EXPECT_EQ(reply.failure, HttpFailure::None);
        EXPECT_EQ(reply.status, 201);
        EXPECT_EQ(reply.body, "reply to " + c.verb);
        EXPECT_EQ(reply.description, "");
        // The server may add headers of its own, so the scripted one is searched for instead of
        // comparing the whole list.
        bool replyHeaderSeen = false;
        for (const auto& [name, value] : reply.headers) {
            if (name == "X-Reply" && value == "r1") replyHeaderSeen = true;
        }
        EXPECT_TRUE(replyHeaderSeen);

        // Stops the test before back() is called on an empty log.
        ASSERT_GE(_server.RequestCount(), 1u);
        const RecordedRequest seen = _server.Requests().back();
        EXPECT_EQ(seen.verb, c.verb);
        EXPECT_EQ(seen.path, "/echo");
        EXPECT_EQ(seen.query, "id=7&name=two");
        EXPECT_EQ(seen.body, c.body);
        EXPECT_EQ(seen.Header("Authorization"), "Bearer tok");
        EXPECT_EQ(seen.Header("X-Custom"), "v1");
        EXPECT_EQ(seen.Header("Content-Type"), c.contentType);
        EXPECT_EQ(seen.Header("Expect"), std::nullopt);
        if (c.verb == "POST" && c.body.empty()) {
            EXPECT_EQ(seen.Header("Content-Length"), "0");
        }
    }
}

TEST_F(HttpClientTest, ErrorAndRedirectStatusesComeBackWithTheirBody) {
    struct Case {
        int status;
        std::string body;
    };
    for (const Case& c : std::vector<Case>{{400, R"({"error":"bad input"})"},
                                           {401, R"({"message":"token expired"})"},
                                           {500, "internal failure"},
                                           {302, "moved"}}) {
        SCOPED_TRACE(c.status);
        // The log grows from case to case, so requests are counted from here.
        const std::size_t before = _server.RequestCount();
        ScriptedReply scripted;
        scripted.status = c.status;
        scripted.body = c.body;
        // Redirects are not followed: the target must never be asked.
        if (c.status == 302) scripted.headers = {{"Location", Url("/elsewhere")}};
        _server.Script("POST", "/fails", scripted);

        HttpReply reply = Await(_client.Send({"POST", Url("/fails"), {}, "{}"}));
        EXPECT_TRUE(reply.completed);
        EXPECT_EQ(reply.failure, HttpFailure::None);
        EXPECT_EQ(reply.status, c.status);
        EXPECT_EQ(reply.body, c.body);
        // For error statuses the description must contain the number, such as "401"; the 302 case
        // makes no demand on it.
        if (c.status >= 400) {
            EXPECT_NE(reply.description.find(std::to_string(c.status)), std::string::npos)
                << reply.description;
        }
        // One more request exactly: a retry, or a followed redirect to /elsewhere, would make it
        // two.
        EXPECT_EQ(_server.RequestCount(), before + 1);
    }
}

TEST_F(HttpClientTest, RefusedConnectionIsAConnectionFailure) {
    // A bound socket that never listens: its port refuses connections and no one else
    // can take it while the test runs.
    int holder = socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(holder, 0);
    // The zeroed port makes bind pick a free one, which getsockname then reads back in network
    // byte order.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(bind(holder, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    socklen_t size = sizeof address;
    ASSERT_EQ(getsockname(holder, reinterpret_cast<sockaddr*>(&address), &size), 0);
    const std::string url = "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/x";

    HttpReply reply = Await(_client.Send(Get(url)));
    // Closed only after the reply is in; closing earlier would free the port for another process
    // during the request.
    close(holder);

    EXPECT_FALSE(reply.completed);
    EXPECT_EQ(reply.failure, HttpFailure::Connection) << HttpFailureName(reply.failure);
    EXPECT_FALSE(reply.description.empty());
    EXPECT_EQ(reply.body, "");
}

TEST_F(HttpClientTest, BrokenExchangesReportTheirKind) {
    // A client of its own with explicit limits, so the delayed case ends in a time-out soon
    // instead of lasting for the server's whole delay.
    HttpClient client(HttpClientOptions{std::chrono::milliseconds(2000), std::chrono::milliseconds(200)});
    struct Case {
        std::string name;
        ScriptedReply scripted;
        HttpFailure expected;
        // What had arrived before the break. It stays empty for the two cases in which no body
        // byte was received.
        std::string bodySoFar;
    };
    const std::string body = "0123456789abcdef";
    std::vector<Case> cases(3);
    cases[0].name = "dropped before reply";
    cases[0].scripted.drop = ScriptedReply::Drop::BeforeReply;
    cases[0].expected = HttpFailure::Connection;
    cases[1].name = "dropped mid-body";
    cases[1].scripted.body = body;
    cases[1].scripted.drop = ScriptedReply::Drop::MidBody;
    cases[1].expected = HttpFailure::Body;
    // Half of the 16 bytes, "01234567": a partial body is handed over together with the failure,
    // not thrown away.
    cases[1].bodySoFar = body.substr(0, body.size() / 2);
    cases[2].name = "no reply within the time-out";
    cases[2].scripted.delay = LoopbackServer::MAX_DELAY;  // cut short when the server stops
    cases[2].expected = HttpFailure::Timeout;

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        _server.Script("GET", "/broken", c.scripted);
        HttpReply reply = Await(client.Send(Get(Url("/broken"))));
        EXPECT_FALSE(reply.completed);
        EXPECT_EQ(reply.failure, c.expected) << HttpFailureName(reply.failure) << ": " << reply.description;
        EXPECT_FALSE(reply.description.empty());
        EXPECT_EQ(reply.body, c.bodySoFar);
    }
}

TEST_F(HttpClientTest, MebibyteBodiesTravelWholeBothWays) {
    // 1 << 20 is 1048576 bytes. Upload and reply use different seeds, so an echoed upload can't
    // pass for the reply.
    const std::string upload = PatternBody(1 << 20, 1);
    ScriptedReply scripted;
    scripted.body = PatternBody(1 << 20, 2);
    scripted.headers = {{"Content-Type", "application/octet-stream"}};
    _server.Script("POST", "/big", scripted);

    HttpReply reply =
        Await(_client.Send({"POST", Url("/big"), {{"Content-Type", "application/octet-stream"}}, upload}));

    ASSERT_TRUE(reply.completed) << reply.description;
    EXPECT_EQ(reply.status, 200);
    // Compared inside EXPECT_TRUE so that a mismatch prints a size and not two bodies of a
    // mebibyte each.
    EXPECT_TRUE(reply.body == scripted.body) << "reply body of " << reply.body.size() << " bytes differs";
    ASSERT_EQ(_server.RequestCount(), 1u);
    EXPECT_TRUE(_server.Requests()[0].body == upload) << "uploaded body differs";
}

TEST_F(HttpClientTest, UnsafeOrUnsupportedRequestsAreRefusedUnsent) {
    const std::string port = std::to_string(_server.Port());
    // In order: three schemes other than HTTP, a missing scheme, an empty URL, a raw space in the
    // URL, a verb with line breaks, an empty verb, a header name with a space and a header value
    // with a line break. A line break let through would end the current line and start a header
    // that the caller never set.
    const std::vector<HttpRequest> refused = {
        Get("ftp://127.0.0.1:" + port + "/file"),
        Get("file:///etc/hostname"),
        Get("gopher://127.0.0.1:" + port + "/"),
        Get("127.0.0.1:" + port + "/no-scheme"),
        Get(""),
        Get("http://127.0.0.1:" + port + "/a path"),
        {"GET /other HTTP/1.1\r\nX-Injected: 1\r\nX-Pad:", Url("/x"), {}, ""},
        {"", Url("/x"), {}, ""},
        {"GET", Url("/x"), {{"Bad Name", "v"}}, ""},
        {"GET", Url("/x"), {{"X-Token", "t\r\nX-Injected: 1"}}, ""},
    };
    for (const HttpRequest& request : refused) {
        SCOPED_TRACE("verb=" + request.verb + " url=" + request.url);
        Task<HttpReply> task = _client.Send(request);
        // Decided before Send returns: the worker never saw it.
        ASSERT_TRUE(task.IsDone());
        HttpReply reply = task.Result();
        EXPECT_FALSE(reply.completed);
        EXPECT_EQ(reply.failure, HttpFailure::InvalidRequest) << HttpFailureName(reply.failure);
        EXPECT_FALSE(reply.description.empty());
    }
    // A valid request afterwards is the only one that reaches the server.
    EXPECT_TRUE(Await(_client.Send(Get(Url("/after")))).completed);
    // The log holds just the valid request, so none of the refused ones was sent late either.
    ASSERT_EQ(_server.RequestCount(), 1u);
    EXPECT_EQ(_server.Requests()[0].path, "/after");
}

// The URL is taken by value, so it lives in the coroutine's own frame. The client and both outputs
// are references and must outlive the task. The thread id is read after co_await, so it names the
// thread that resumed the coroutine.
Task<void> FetchInto(HttpClient& client, std::string url, std::thread::id& resumedOn, HttpReply& out) {
    out = co_await client.Send(Get(std::move(url)));
    resumedOn = std::this_thread::get_id();
}

TEST_F(HttpClientTest, ConcurrentRepliesResumeTheirAwaitersOnTheMainThread) {
    constexpr int COUNT = 8;
    // Sized up front: the coroutines keep references to single elements, which growing the vector
    // would leave dangling.
    std::vector<std::thread::id> resumedOn(COUNT);
    std::vector<HttpReply> replies(COUNT);
    std::vector<Task<void>> tasks;
    for (int i = 0; i < COUNT; ++i) {
        ScriptedReply scripted;
        scripted.body = "item " + std::to_string(i);
        _server.Script("GET", "/item/" + std::to_string(i), scripted);
    }
    for (int i = 0; i < COUNT; ++i) {
        // Nothing is awaited between the sends, so all eight requests are outstanding together and
        // their replies may arrive in any order.
        tasks.push_back(FetchInto(_client, Url("/item/" + std::to_string(i)), resumedOn[i], replies[i]));
    }
    ASSERT_TRUE(PumpMainThreadUntil([&] {
        for (const auto& task : tasks) {
            if (!task.IsDone()) return false;
        }
        return true;
    }));
    for (int i = 0; i < COUNT; ++i) {
        tasks[i].Result();
        // Each reply must land in the slot of its own request, whatever the order of completion.
        EXPECT_EQ(replies[i].body, "item " + std::to_string(i));
        EXPECT_EQ(resumedOn[i], std::this_thread::get_id()) << "request " << i;
    }
}

TEST_F(HttpClientTest, SequentialRequestsReuseTheConnection) {
    ASSERT_TRUE(Await(_client.Send(Get(Url("/one")))).completed);
    ASSERT_TRUE(Await(_client.Send(Get(Url("/two")))).completed);
    const auto seen = _server.Requests();
    ASSERT_EQ(seen.size(), 2u);
    // The remote port is the client's end of the connection; the same port in both log entries
    // means that both requests came over one connection.
    EXPECT_EQ(seen[0].remotePort, seen[1].remotePort);
}

// Parsed URLs are kept for reuse: every URL, sent again or after others pushed it out,
// still goes to its own path and query.
TEST_F(HttpClientTest, RepeatedUrlsReachTheirOwnPathAndQuery) {
    std::vector<std::string> paths;
    // Twelve distinct URLs, from "/p0?n=0" to "/p11?n=11".
    for (int i = 0; i < 12; ++i) paths.push_back("/p" + std::to_string(i) + "?n=" + std::to_string(i));
    std::vector<std::string> sent;
    for (int round = 0; round < 2; ++round) {
        for (const std::string& path : paths) sent.push_back(path);
        // Sends the first path again after eleven others. The second round then starts with it
        // too, so the same URL is also sent twice in a row. Two rounds of 13 make 26 requests.
        sent.push_back(paths[0]);
    }
    for (const std::string& path : sent) ASSERT_TRUE(Await(_client.Send(Get(Url(path)))).completed) << path;
    const auto seen = _server.Requests();
    ASSERT_EQ(seen.size(), sent.size());
    // Each request was awaited before the next was sent, so the log has the order of `sent` and
    // can be compared by index.
    for (std::size_t i = 0; i < sent.size(); ++i) {
        EXPECT_EQ(seen[i].path + "?" + seen[i].query, sent[i]) << "request " << i;
    }
}

TEST_F(HttpClientTest, ShutdownCancelsRequestsInFlightThroughTheMainThreadQueue) {
    ScriptedReply slow;
    slow.delay = LoopbackServer::MAX_DELAY;
    _server.Script("GET", "/slow", slow);
    // Held by pointer so that the test can destroy the client while requests are pending.
    auto client = std::make_unique<HttpClient>();

    // Both outputs are declared before the task that writes to them by reference, so they outlive
    // its coroutine.
    std::thread::id resumedOn;
    HttpReply awaited;
    Task<void> awaiting = FetchInto(*client, Url("/slow"), resumedOn, awaited);
    ASSERT_TRUE(_server.WaitForRequests(1));  // in flight at the server
    // Sent while the first request is still held up at the server, so shutdown has two unfinished
    // requests to cancel.
    Task<HttpReply> queued = client->Send(Get(Url("/slow")));

    // Destroying the client only hands the cancellations to the queue. Awaiting code thus never
    // runs inside the destructor, but once the main thread is pumped below.
    client.reset();
    EXPECT_FALSE(awaiting.IsDone()) << "completed inside the destructor, not through the queue";
    EXPECT_FALSE(queued.IsDone());

    // The client is already gone here, so the queued completions must not depend on it.
    ASSERT_TRUE(PumpMainThreadUntil([&] { return awaiting.IsDone() && queued.IsDone(); }));
    awaiting.Result();
    EXPECT_EQ(awaited.failure, HttpFailure::Cancelled);
    EXPECT_FALSE(awaited.completed);
    EXPECT_EQ(resumedOn, std::this_thread::get_id());
    EXPECT_EQ(queued.Result().failure, HttpFailure::Cancelled);
}

}  // namespace
}  // namespace vxc::platform::http
