#pragma once
// A scripted HTTP/1.1 server on 127.0.0.1 for tests and benchmarks, on a free port. One
// thread serves every connection (non-blocking sockets and poll), so any number of
// concurrent kept-alive connections costs no thread each; delayed replies wait on timers.
//
// - Routes are scripted by verb and path (the query is not part of the match). A route
//   with a sequence answers its first request with the first reply, the second with the
//   second, and so on; the last reply repeats once the sequence is used up.
// - Unscripted routes get the default reply: 404 with a short JSON body.
// - Every request is logged (verb, path with percent-escapes decoded, raw query, headers in
//   arrival order, body) on arrival, before any delay; the log is safe to read from any
//   thread. Bodies come with a Content-Length or chunked.
// - A reply may be delayed (capped at MAX_DELAY, cut short when the server stops), or the
//   connection dropped before the reply or half-way through the body.
// - Started by the constructor, stopped by Stop() or the destructor; stopping closes the
//   open connections, so it never waits on a client that keeps one alive.
// - Ignores SIGPIPE for the process: a reply written to a connection the client already
//   closed must not kill the test.

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

namespace vxc::testing {

struct ScriptedReply {
    enum class Drop {
        None,
        BeforeReply,  // close the connection without a byte of reply
        MidBody,      // send the headers and half the body, then close
    };

    int status = 200;
    std::string body;
    // A "Content-Type" here replaces the default "application/json".
    std::vector<std::pair<std::string, std::string>> headers;
    std::chrono::milliseconds delay{0};
    Drop drop = Drop::None;
};

struct RecordedRequest {
    std::string verb;
    std::string path;
    std::string query;  // raw, without the "?"
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
    int remotePort = 0;  // the client's port: equal ports mean a reused connection

    // First value of the header, names compared without case.
    std::optional<std::string> Header(std::string_view name) const;
};

class LoopbackServer {
public:
    static constexpr std::chrono::milliseconds MAX_DELAY{60000};

    // Listening when it returns; throws std::runtime_error when it cannot bind.
    LoopbackServer();
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    // "http://127.0.0.1:<port>", without a trailing "/".
    std::string BaseUrl() const;
    int Port() const { return _port; }

    void Script(const std::string& verb, const std::string& path, ScriptedReply reply);
    void ScriptSequence(const std::string& verb, const std::string& path, std::vector<ScriptedReply> replies);
    void SetDefaultReply(ScriptedReply reply);

    std::vector<RecordedRequest> Requests() const;
    std::size_t RequestCount() const;
    // Blocks until at least `count` requests arrived; false when `timeout` passed first.
    bool WaitForRequests(std::size_t count,
                         std::chrono::milliseconds timeout = std::chrono::seconds(10)) const;

    // Idempotent.
    void Stop();

private:
    struct Route {
        std::vector<ScriptedReply> replies;
        std::size_t served = 0;
    };

    class Loop;
    // Logs the request and picks its reply.
    ScriptedReply Answer(RecordedRequest record);

    std::unique_ptr<Loop> _loop;
    std::thread _thread;
    int _port = 0;

    mutable std::mutex _mutex;
    mutable std::condition_variable _changed;
    std::map<std::pair<std::string, std::string>, Route> _routes;
    ScriptedReply _defaultReply;
    std::vector<RecordedRequest> _log;
    bool _stopping = false;
};

}  // namespace vxc::testing
