#include "tests/support/LoopbackServer.h"

#include <arpa/inet.h>
#include <dirent.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdlib>
#include <functional>
#include <stdexcept>

namespace vxc::testing {

namespace {

constexpr const char* LOOPBACK_HOST = "127.0.0.1";
// The library listens with a backlog of 5: a burst of parallel connects overflows it and
// the dropped SYNs are retried only after a second.
constexpr int LISTEN_BACKLOG = 128;
constexpr const char* DEFAULT_CONTENT_TYPE = "application/json";

// Entries the server library adds to a request's headers itself; the client never sent them.
constexpr std::string_view SYNTHETIC_HEADERS[] = {"REMOTE_ADDR", "REMOTE_PORT", "LOCAL_ADDR", "LOCAL_PORT"};

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

int PortOf(const sockaddr_in& address) { return ntohs(address.sin_port); }

// Calls `visit` with every socket of this process connected on `localPort` of the loopback
// address, with its peer's port. The server library does not hand its connection sockets
// to handlers, so this is how a handler (or Stop) reaches them.
void ForEachConnection(int localPort, const std::function<void(int fd, int peerPort)>& visit) {
    DIR* fds = opendir("/proc/self/fd");
    if (fds == nullptr) return;
    std::vector<int> numbers;
    while (dirent* entry = readdir(fds)) {
        char* end = nullptr;
        long fd = std::strtol(entry->d_name, &end, 10);
        if (end != entry->d_name && *end == '\0') numbers.push_back(static_cast<int>(fd));
    }
    closedir(fds);
    for (int fd : numbers) {
        sockaddr_in local{};
        sockaddr_in peer{};
        socklen_t localSize = sizeof local;
        socklen_t peerSize = sizeof peer;
        if (getsockname(fd, reinterpret_cast<sockaddr*>(&local), &localSize) != 0) continue;
        if (local.sin_family != AF_INET || PortOf(local) != localPort) continue;
        if (getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &peerSize) != 0) continue;
        visit(fd, PortOf(peer));
    }
}

void ShutDownConnection(int localPort, int peerPort) {
    ForEachConnection(localPort, [peerPort](int fd, int port) {
        if (port == peerPort) shutdown(fd, SHUT_RDWR);
    });
}

// Reaches the listening socket, which the library keeps to itself.
class WideBacklogServer : public httplib::Server {
public:
    bool WidenBacklog() { return ::listen(svr_sock_, LISTEN_BACKLOG) == 0; }
};

}  // namespace

std::optional<std::string> RecordedRequest::Header(std::string_view name) const {
    for (const auto& [key, value] : headers) {
        if (EqualsIgnoreCase(key, name)) return value;
    }
    return std::nullopt;
}

LoopbackServer::LoopbackServer() {
    std::signal(SIGPIPE, SIG_IGN);

    _defaultReply.status = 404;
    _defaultReply.body = R"({"error":"no scripted reply"})";

    auto server = std::make_unique<WideBacklogServer>();
    // Without it every loopback reply waits on Nagle and delayed ACKs (~25 ms).
    server->set_tcp_nodelay(true);
    // Keep connections for as many requests as a test or benchmark sends.
    server->set_keep_alive_max_count(1000000);
    auto handler = [this](const httplib::Request& request, httplib::Response& response) {
        Handle(request, response);
    };
    server->Get(".*", handler);
    server->Post(".*", handler);
    server->Put(".*", handler);
    server->Patch(".*", handler);
    server->Delete(".*", handler);
    server->Options(".*", handler);

    _port = server->bind_to_any_port(LOOPBACK_HOST);
    if (_port <= 0) throw std::runtime_error("LoopbackServer: cannot bind to 127.0.0.1");
    if (!server->WidenBacklog()) throw std::runtime_error("LoopbackServer: cannot widen the backlog");
    _server = std::move(server);

    auto listenEnded = std::make_shared<std::atomic<bool>>(false);
    _thread = std::thread([server = _server.get(), listenEnded] {
        server->listen_after_bind();
        listenEnded->store(true);
    });
    // Stop() does nothing until the accept loop runs, so wait for it (a few microseconds).
    while (!_server->is_running() && !listenEnded->load()) std::this_thread::yield();
}

LoopbackServer::~LoopbackServer() { Stop(); }

std::string LoopbackServer::BaseUrl() const {
    return std::string("http://") + LOOPBACK_HOST + ":" + std::to_string(_port);
}

void LoopbackServer::Script(const std::string& verb, const std::string& path, ScriptedReply reply) {
    ScriptSequence(verb, path, {std::move(reply)});
}

void LoopbackServer::ScriptSequence(const std::string& verb, const std::string& path,
                                    std::vector<ScriptedReply> replies) {
    if (replies.empty()) throw std::invalid_argument("LoopbackServer: empty reply sequence");
    std::lock_guard lock(_mutex);
    _routes[{verb, path}] = Route{std::move(replies), 0};
}

void LoopbackServer::SetDefaultReply(ScriptedReply reply) {
    std::lock_guard lock(_mutex);
    _defaultReply = std::move(reply);
}

std::vector<RecordedRequest> LoopbackServer::Requests() const {
    std::lock_guard lock(_mutex);
    return _log;
}

std::size_t LoopbackServer::RequestCount() const {
    std::lock_guard lock(_mutex);
    return _log.size();
}

bool LoopbackServer::WaitForRequests(std::size_t count, std::chrono::milliseconds timeout) const {
    std::unique_lock lock(_mutex);
    return _changed.wait_for(lock, timeout, [&] { return _log.size() >= count; });
}

void LoopbackServer::Stop() {
    {
        std::lock_guard lock(_mutex);
        if (_stopping) return;
        _stopping = true;
    }
    _changed.notify_all();
    _server->stop();
    // Idle keep-alive connections would otherwise hold the server's threads for seconds.
    ForEachConnection(_port, [](int fd, int) { shutdown(fd, SHUT_RDWR); });
    if (_thread.joinable()) _thread.join();
}

void LoopbackServer::Handle(const httplib::Request& request, httplib::Response& response) {
    RecordedRequest record;
    record.verb = request.method;
    record.path = request.path;
    if (auto mark = request.target.find('?'); mark != std::string::npos) {
        record.query = request.target.substr(mark + 1);
    }
    for (const auto& [name, value] : request.headers) {
        bool synthetic = std::any_of(std::begin(SYNTHETIC_HEADERS), std::end(SYNTHETIC_HEADERS),
                                     [&](std::string_view s) { return name == s; });
        if (!synthetic) record.headers.emplace_back(name, value);
    }
    record.body = request.body;
    record.remotePort = request.remote_port;

    ScriptedReply reply;
    {
        std::lock_guard lock(_mutex);
        _log.push_back(std::move(record));
        auto route = _routes.find({request.method, request.path});
        if (route == _routes.end()) {
            reply = _defaultReply;
        } else {
            Route& r = route->second;
            reply = r.replies[std::min(r.served, r.replies.size() - 1)];
            ++r.served;
        }
    }
    _changed.notify_all();

    if (reply.delay.count() > 0) {
        std::unique_lock lock(_mutex);
        _changed.wait_for(lock, std::min(reply.delay, MAX_DELAY), [this] { return _stopping; });
    }

    if (reply.drop == ScriptedReply::Drop::BeforeReply) {
        // The library's own write of the empty reply then fails and it closes the socket.
        ShutDownConnection(_port, request.remote_port);
        return;
    }

    std::string contentType = DEFAULT_CONTENT_TYPE;
    for (const auto& [name, value] : reply.headers) {
        if (EqualsIgnoreCase(name, "Content-Type")) {
            contentType = value;
        } else {
            response.set_header(name, value);
        }
    }
    response.status = reply.status;
    if (reply.drop == ScriptedReply::Drop::MidBody) {
        auto body = std::make_shared<std::string>(std::move(reply.body));
        response.set_content_provider(
            body->size(), contentType, [body](std::size_t, std::size_t, httplib::DataSink& sink) {
                sink.write(body->data(), body->size() / 2);
                return false;  // abandons the reply: the connection closes short of its length
            });
    } else {
        response.set_content(reply.body, contentType);
    }
}

}  // namespace vxc::testing
