/*
 * Runs a small HTTP/1.x server on the loopback interface and answers requests with replies
 * scripted by the test. One thread polls the sockets: received bytes gather per connection, are
 * parsed into a request, matched to a route by verb and path, logged, and answered at once, after
 * a delay, or by a dropped connection. The test's thread and the server's thread share the routes,
 * default reply, log and stop flag, all under one mutex. Connections belong to the loop alone and
 * need no lock. Routes should be scripted before the client sends, since a request is matched when
 * its parsing completes.
 */
#include "tests/support/LoopbackServer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <unordered_map>

namespace vxc::testing {

namespace {

constexpr const char* LOOPBACK_HOST = "127.0.0.1";
// Room for a burst of parallel connects: dropped SYNs are retried only after a second.
constexpr int LISTEN_BACKLOG = 4096;
constexpr const char* DEFAULT_CONTENT_TYPE = "application/json";
constexpr std::size_t READ_CHUNK = 64 * 1024;

using Clock = std::chrono::steady_clock;

// The lengths are compared first because std::equal gets no end for `b` and would otherwise read
// past it.
bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               // std::tolower is undefined for negative values, which a plain char above 127 can
               // have, hence the casts.
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// The result is a view into the caller's text, so it lives only as long as that text. Input made
// only of blanks gives an empty view.
std::string_view Trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) {
        text.remove_suffix(1);
    }
    return text;
}

// Gives 0 to 15, or -1 for a character that is no hex digit, which DecodePath uses to leave a bad
// escape as it stands.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Percent-escapes decoded; '+' stays (it means a space only in a form's query).
std::string DecodePath(std::string_view path) {
    std::string decoded;
    decoded.reserve(path.size());
    for (std::size_t i = 0; i < path.size(); ++i) {
        // Both digits must lie inside the path. "/a%20b" becomes "/a b" (2 * 16 + 0 = 32, a
        // space), while "%zz" and a final "%4" are copied unchanged.
        if (path[i] == '%' && i + 2 < path.size()) {
            int high = HexDigit(path[i + 1]);
            int low = HexDigit(path[i + 2]);
            if (high >= 0 && low >= 0) {
                decoded += static_cast<char>(high * 16 + low);
                i += 2;
                continue;
            }
        }
        decoded += path[i];
    }
    return decoded;
}

const char* ReasonPhrase(int status) {
    switch (status) {
        case 100:
            return "Continue";
        case 200:
            return "OK";
        case 201:
            return "Created";
        case 202:
            return "Accepted";
        case 204:
            return "No Content";
        case 301:
            return "Moved Permanently";
        case 302:
            return "Found";
        case 304:
            return "Not Modified";
        case 400:
            return "Bad Request";
        case 401:
            return "Unauthorized";
        case 403:
            return "Forbidden";
        case 404:
            return "Not Found";
        case 405:
            return "Method Not Allowed";
        case 409:
            return "Conflict";
        case 413:
            return "Payload Too Large";
        case 422:
            return "Unprocessable Content";
        case 429:
            return "Too Many Requests";
        case 500:
            return "Internal Server Error";
        case 502:
            return "Bad Gateway";
        case 503:
            return "Service Unavailable";
        case 504:
            return "Gateway Timeout";
        // The phrase is for people to read, so a status outside the list still gives a well-formed
        // status line, such as "418 Status".
        default:
            return "Status";
    }
}

bool SetNonBlocking(int fd) {
    int flags = ::fcntl(fd, F_GETFL, 0);
    return flags >= 0 && ::fcntl(fd, F_SETFL, flags | O_NONBLOCK) == 0;
}

// One parsed request, or why there is none yet.
enum class Parse { Incomplete, Done, Malformed };

// A connection has at most one reply in progress. The bytes of `out` from `sent` onward are still
// to go; while a reply is held in `delayedOut`, `out` is empty. Later requests stay in `in` until
// that reply has left.
struct Connection {
    int fd = -1;
    int peerPort = 0;
    std::string in;   // bytes received and not yet parsed
    std::string out;  // bytes to send
    std::size_t sent = 0;
    bool closeWhenSent = false;
    // A reply held back by its delay.
    bool delayed = false;
    // This field and the three below it have meaning only while `delayed` is true.
    Clock::time_point due;
    std::string delayedOut;
    bool delayedClose = false;
    bool dropBeforeReply = false;
};

}  // namespace

// The event loop: owns the sockets, runs on the server's thread.
class LoopbackServer::Loop {
public:
    // Does all the socket setup on the constructing thread, so failures reach the test as
    // exceptions and the port is known before the event loop starts. A constructor that throws
    // gets no destructor call, so each failing step after the first closes the listening socket
    // itself.
    explicit Loop(LoopbackServer& owner) : _owner(owner) {
        _listen = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (_listen < 0) throw std::runtime_error("LoopbackServer: cannot make a socket");
        int yes = 1;
        ::setsockopt(_listen, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        // Port 0 lets the system pick a free port, so several servers can run side by side;
        // getsockname below reads back the chosen one.
        address.sin_port = 0;
        ::inet_pton(AF_INET, LOOPBACK_HOST, &address.sin_addr);
        if (::bind(_listen, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            ::listen(_listen, LISTEN_BACKLOG) != 0 || !SetNonBlocking(_listen)) {
            ::close(_listen);
            throw std::runtime_error("LoopbackServer: cannot bind to 127.0.0.1");
        }
        socklen_t size = sizeof address;
        ::getsockname(_listen, reinterpret_cast<sockaddr*>(&address), &size);
        _port = ntohs(address.sin_port);
        if (::pipe2(_wake, O_NONBLOCK | O_CLOEXEC) != 0) {
            ::close(_listen);
            throw std::runtime_error("LoopbackServer: cannot make the wake-up pipe");
        }
    }

    ~Loop() {
        // Run empties the map when it ends, so this closes connections only if some are still
        // there. The loop must have ended before the destructor runs, as nothing here is locked.
        for (auto& [fd, connection] : _connections) ::close(fd);
        ::close(_listen);
        ::close(_wake[0]);
        ::close(_wake[1]);
    }

    int Port() const { return _port; }

    void Wake() {
        // The byte's value is not used; its arrival makes poll return. The pipe does not block: if
        // it is full, the write fails at once, and the bytes already in it wake the loop anyway.
        char byte = 1;
        (void)!::write(_wake[1], &byte, 1);
    }

    // Until Wake after `stopping` was set; then every connection is closed.
    void Run(const bool& stopping, std::mutex& mutex) {
        // Both vectors are rebuilt on each pass. `order[i]` is the descriptor polled in `fds[i +
        // 2]`, because the wake pipe and the listening socket take the first two places.
        std::vector<pollfd> fds;
        std::vector<int> order;
        while (true) {
            {
                // The flag is written by Stop on another thread, so it is read under the same
                // mutex. The lock is dropped before poll, or the test could not script replies
                // while the loop sleeps.
                std::lock_guard lock(mutex);
                if (stopping) break;
            }
            fds.clear();
            order.clear();
            fds.push_back({_wake[0], POLLIN, 0});
            fds.push_back({_listen, POLLIN, 0});
            // A timeout of -1 sleeps until a socket or the pipe is ready. A delayed reply shortens
            // it to the nearest due time.
            int timeout = -1;
            const auto now = Clock::now();
            for (auto& [fd, connection] : _connections) {
                short events = POLLIN;
                // POLLOUT is asked for only while bytes are waiting. An idle socket is nearly
                // always writable, so asking each time would make poll return at once and the loop
                // spin.
                if (connection.sent < connection.out.size()) events |= POLLOUT;
                fds.push_back({fd, events, 0});
                order.push_back(fd);
                if (connection.delayed) {
                    // Rounded up so that poll does not wake too early: 0.4 ms left gives 1, where
                    // rounding down would give 0 and a busy loop until the reply is due. A time
                    // already past gives a negative wait, which the next line raises to 0.
                    auto wait = std::chrono::ceil<std::chrono::milliseconds>(connection.due - now).count();
                    int ms = static_cast<int>(std::max<long long>(0, wait));
                    timeout = timeout < 0 ? ms : std::min(timeout, ms);
                }
            }
            int ready = ::poll(fds.data(), fds.size(), timeout);
            // A signal only interrupts the wait; the pass goes on with no events set. Other poll
            // errors end the loop.
            if (ready < 0 && errno != EINTR) break;
            if (fds[0].revents & POLLIN) {
                char buffer[64];
                // Emptied completely, since a byte left in the pipe would make the next poll
                // return at once.
                while (::read(_wake[0], buffer, sizeof buffer) > 0) {
                }
            }
            // New connections are taken before old ones are closed. A descriptor number freed in
            // this pass therefore cannot be reused by Accept and mistaken for an entry of `order`.
            // The new ones are first polled in the next pass.
            if (fds[1].revents & POLLIN) Accept();
            for (std::size_t i = 0; i < order.size(); ++i) {
                auto found = _connections.find(order[i]);
                if (found == _connections.end()) continue;
                Connection& connection = found->second;
                short revents = fds[i + 2].revents;
                bool keep = true;
                // Hang-ups and errors go through Receive too: recv then reports the end or the
                // error, and the connection is closed rather than polled again and again.
                if (revents & (POLLIN | POLLHUP | POLLERR)) keep = Receive(connection);
                if (keep && (revents & POLLOUT)) keep = Send(connection);
                if (!keep) Close(order[i]);
            }
            // Delayed replies whose time came.
            const auto after = Clock::now();
            // The time is read again after the sockets were served, so replies that came due
            // meanwhile go out in this pass.
            for (auto it = _connections.begin(); it != _connections.end();) {
                Connection& connection = it->second;
                if (connection.delayed && connection.due <= after) {
                    int fd = it->first;
                    // The iterator moves on before Close, because erasing the connection
                    // invalidates an iterator that points to it.
                    ++it;
                    if (!Release(connection)) Close(fd);
                } else {
                    ++it;
                }
            }
        }
        for (auto& [fd, connection] : _connections) {
            ::shutdown(fd, SHUT_RDWR);
            ::close(fd);
        }
        // Cleared so that ~Loop does not close the same descriptors a second time, when their
        // numbers may already belong to something else.
        _connections.clear();
    }

private:
    void Accept() {
        // Takes the whole queue in one go. The listening socket must be non-blocking, or the last
        // accept4 would stall every connection.
        while (true) {
            sockaddr_in peer{};
            socklen_t size = sizeof peer;
            int fd =
                ::accept4(_listen, reinterpret_cast<sockaddr*>(&peer), &size, SOCK_NONBLOCK | SOCK_CLOEXEC);
            if (fd < 0) return;  // EAGAIN: all taken
            // Without it every loopback reply waits on Nagle and delayed ACKs (~25 ms).
            int yes = 1;
            ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
            Connection& connection = _connections[fd];
            connection.fd = fd;
            connection.peerPort = ntohs(peer.sin_port);
        }
    }

    void Close(int fd) {
        ::close(fd);
        _connections.erase(fd);
    }

    // False when the connection is to be closed.
    bool Receive(Connection& connection) {
        char buffer[READ_CHUNK];
        // Reads until the socket has nothing more, then parses once. This also runs while a reply
        // is delayed, so a client that gives up is noticed then and its reply is discarded.
        while (true) {
            ssize_t got = ::recv(connection.fd, buffer, sizeof buffer, 0);
            if (got > 0) {
                connection.in.append(buffer, static_cast<std::size_t>(got));
                continue;
            }
            if (got == 0) return false;  // the client closed it
            if (errno == EINTR) continue;
            if (errno == EAGAIN || errno == EWOULDBLOCK) break;
            return false;
        }
        return Serve(connection);
    }

    // Answers the requests complete in the buffer, one at a time: the next waits until the
    // reply before it is sent.
    bool Serve(Connection& connection) {
        // Returns false when the connection must be closed. The loop stops while a reply is
        // delayed or partly sent, so replies keep the order of their requests; Send or Release
        // calls back in once the way is clear. After a closing reply, requests left in the buffer
        // are not served.
        while (!connection.delayed && connection.sent >= connection.out.size() && !connection.closeWhenSent) {
            RecordedRequest record;
            bool expectContinue = false;
            bool wantsClose = false;
            // An incomplete request leaves `in` untouched and is parsed from its start again when
            // more bytes arrive, so each attempt needs a fresh record.
            Parse result = ParseRequest(connection, record, expectContinue, wantsClose);
            if (result == Parse::Incomplete) {
                if (expectContinue) {
                    static constexpr std::string_view CONTINUE = "HTTP/1.1 100 Continue\r\n\r\n";
                    connection.out.assign(CONTINUE);
                    connection.sent = 0;
                    return Send(connection);
                }
                return true;
            }
            if (result == Parse::Malformed) {
                connection.out = "HTTP/1.1 400 Bad Request\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
                connection.sent = 0;
                connection.closeWhenSent = true;
                return Send(connection);
            }
            // Read before the record is moved into Answer, which leaves its strings unspecified.
            const bool head = record.verb == "HEAD";
            record.remotePort = connection.peerPort;
            ScriptedReply reply = _owner.Answer(std::move(record));
            // Render gets `wantsClose`, not `close`. A reply cut in mid-body thus still announces
            // keep-alive, unless the client asked to close, and the break comes without notice.
            std::string bytes = Render(reply, head, wantsClose);
            bool close = wantsClose || reply.drop != ScriptedReply::Drop::None;
            // The bytes are rendered now and kept, so scripting the route anew during the delay
            // does not change this reply. A zero or negative delay sends at once.
            if (reply.delay.count() > 0) {
                connection.delayed = true;
                connection.due = Clock::now() + std::min(reply.delay, LoopbackServer::MAX_DELAY);
                connection.delayedOut = std::move(bytes);
                connection.delayedClose = close;
                connection.dropBeforeReply = reply.drop == ScriptedReply::Drop::BeforeReply;
                return true;
            }
            // The client gets no bytes at all, yet the request is already in the log, as Answer
            // recorded it.
            if (reply.drop == ScriptedReply::Drop::BeforeReply) return false;
            connection.out = std::move(bytes);
            connection.sent = 0;
            connection.closeWhenSent = close;
            if (!Send(connection)) return false;
        }
        return true;
    }

    // Sends a reply whose delay is over, or returns false without sending when the script drops
    // it. `delayed` is cleared first, because Serve does nothing while it is set.
    bool Release(Connection& connection) {
        connection.delayed = false;
        if (connection.dropBeforeReply) return false;
        connection.out = std::move(connection.delayedOut);
        connection.sent = 0;
        connection.closeWhenSent = connection.delayedClose;
        // Send already serves waiting requests once all bytes are out. The second call is
        // harmless: with bytes still pending or another delay begun, the loop in Serve does not
        // start.
        return Send(connection) && Serve(connection);
    }

    // Sends as much as the socket takes and returns false when the connection is to be closed,
    // either on an error or because its last reply is complete. A true result may mean that bytes
    // remain, with `sent` marking where to go on.
    bool Send(Connection& connection) {
        while (connection.sent < connection.out.size()) {
            ssize_t put = ::send(connection.fd, connection.out.data() + connection.sent,
                                 connection.out.size() - connection.sent, MSG_NOSIGNAL);
            if (put > 0) {
                connection.sent += static_cast<std::size_t>(put);
                continue;
            }
            if (put < 0 && errno == EINTR) continue;
            if (put < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return true;  // POLLOUT later
            return false;
        }
        // Emptied before Serve is called, since Serve takes no request while `out` has unsent
        // bytes.
        connection.out.clear();
        connection.sent = 0;
        if (connection.closeWhenSent) return false;
        return Serve(connection);  // a pipelined request may wait in the buffer
    }

    static Parse ParseRequest(Connection& connection, RecordedRequest& record, bool& expectContinue,
                              bool& wantsClose) {
        // Bytes are removed from `in` only when a request is complete. Until then the head may be
        // parsed several times with the same result.
        std::string& in = connection.in;
        std::size_t headEnd = in.find("\r\n\r\n");
        if (headEnd == std::string::npos)
            return in.size() > 1024 * 1024 ? Parse::Malformed : Parse::Incomplete;
        std::string_view head(in.data(), headEnd);
        std::size_t lineEnd = head.find("\r\n");
        std::string_view requestLine = head.substr(0, lineEnd);
        std::size_t firstSpace = requestLine.find(' ');
        // The target lies between the first and the last space, so "GET /a b HTTP/1.1" gives "/a
        // b". With a single space both searches find the same position, and the version is
        // missing.
        std::size_t secondSpace = requestLine.rfind(' ');
        if (firstSpace == std::string_view::npos || secondSpace == firstSpace) return Parse::Malformed;
        std::string_view version = requestLine.substr(secondSpace + 1);
        if (!version.starts_with("HTTP/1.")) return Parse::Malformed;
        record.verb = std::string(requestLine.substr(0, firstSpace));
        std::string_view target = requestLine.substr(firstSpace + 1, secondSpace - firstSpace - 1);
        std::size_t mark = target.find('?');
        // Without a '?', `mark` is npos and substr takes the whole target. The path is decoded
        // after the split, so an escaped "%3F" stays part of the path. The query is stored
        // undecoded.
        record.path = DecodePath(target.substr(0, mark));
        if (mark != std::string_view::npos) record.query = std::string(target.substr(mark + 1));
        // HTTP/1.0 closes by default and later versions keep the connection; a Connection header
        // below can override either.
        wantsClose = version == "HTTP/1.0";

        std::size_t contentLength = 0;
        bool chunked = false;
        // For "GET / HTTP/1.1" followed by "Host: x", `lineEnd` is 14 and the first header starts
        // at 16. The head excludes its final empty line, so the last header has no line end of its
        // own, and `at` may step past the end, which stops the loop.
        std::size_t at = lineEnd == std::string_view::npos ? head.size() : lineEnd + 2;
        while (at < head.size()) {
            std::size_t end = head.find("\r\n", at);
            if (end == std::string_view::npos) end = head.size();
            std::string_view line = head.substr(at, end - at);
            at = end + 2;
            std::size_t colon = line.find(':');
            if (colon == std::string_view::npos) return Parse::Malformed;
            // Copies, not views: strtoull needs a terminated string, and the record must outlive
            // the erase from `in` at the end.
            std::string name(Trim(line.substr(0, colon)));
            std::string value(Trim(line.substr(colon + 1)));
            if (EqualsIgnoreCase(name, "Content-Length")) {
                char* endNumber = nullptr;
                contentLength = std::strtoull(value.c_str(), &endNumber, 10);
                // Rejects an empty value and trailing text: for "12abc" the number ends at 'a',
                // not at the terminator.
                if (endNumber == value.c_str() || *endNumber != '\0') return Parse::Malformed;
            } else if (EqualsIgnoreCase(name, "Transfer-Encoding")) {
                chunked = value.find("chunked") != std::string::npos;
            } else if (EqualsIgnoreCase(name, "Connection")) {
                if (EqualsIgnoreCase(value, "close")) wantsClose = true;
                if (EqualsIgnoreCase(value, "keep-alive")) wantsClose = false;
            } else if (EqualsIgnoreCase(name, "Expect")) {
                expectContinue = EqualsIgnoreCase(value, "100-continue");
            }
            record.headers.emplace_back(std::move(name), std::move(value));
        }

        std::size_t bodyStart = headEnd + 4;
        std::size_t consumed = 0;
        // Chunked coding takes precedence, and a Content-Length beside it is ignored. For
        // "4\r\nWiki\r\n0\r\n\r\n", counted from the body's start, the data begins at 3, the next
        // size line at 9, and the zero chunk ends the request at 14.
        if (chunked) {
            std::string body;
            std::size_t pos = bodyStart;
            while (true) {
                std::size_t sizeEnd = in.find("\r\n", pos);
                if (sizeEnd == std::string::npos) return Parse::Incomplete;
                // Chunk sizes are hexadecimal. Parsing stops at the first other character, so an
                // extension after ';' has no effect.
                std::size_t size = std::strtoull(in.c_str() + pos, nullptr, 16);
                std::size_t dataStart = sizeEnd + 2;
                if (size == 0) {
                    // Trailers end with an empty line.
                    std::size_t trailersEnd = in.find("\r\n", dataStart);
                    // Trailer lines are skipped, not recorded. A line end found exactly at
                    // `dataStart` is the empty line that finishes the request.
                    while (trailersEnd != std::string::npos && trailersEnd != dataStart) {
                        dataStart = trailersEnd + 2;
                        trailersEnd = in.find("\r\n", dataStart);
                    }
                    if (trailersEnd == std::string::npos) return Parse::Incomplete;
                    consumed = trailersEnd + 2;
                    break;
                }
                if (in.size() < dataStart + size + 2) return Parse::Incomplete;
                body.append(in, dataStart, size);
                pos = dataStart + size + 2;
            }
            record.body = std::move(body);
        } else {
            if (in.size() - bodyStart < contentLength) return Parse::Incomplete;
            record.body = in.substr(bodyStart, contentLength);
            consumed = bodyStart + contentLength;
        }
        expectContinue = false;
        // Only this request's bytes go; those of a following pipelined request stay for the next
        // parse.
        in.erase(0, consumed);
        return Parse::Done;
    }

    static std::string Render(const ScriptedReply& reply, bool head, bool close) {
        std::string contentType = DEFAULT_CONTENT_TYPE;
        std::string extra;
        // A scripted Content-Type replaces the JSON default instead of adding a second one; if
        // given twice, the last wins. Other headers are sent in their order.
        for (const auto& [name, value] : reply.headers) {
            if (EqualsIgnoreCase(name, "Content-Type")) {
                contentType = value;
            } else {
                extra += name + ": " + value + "\r\n";
            }
        }
        const bool mid = reply.drop == ScriptedReply::Drop::MidBody;
        // Content-Length is the full body size even when less is sent. A HEAD reply states it
        // without a body, and an 11-byte body cut in the middle states 11 but sends 5.
        std::string bytes = "HTTP/1.1 " + std::to_string(reply.status) + " " + ReasonPhrase(reply.status) +
                            "\r\nContent-Type: " + contentType +
                            "\r\nContent-Length: " + std::to_string(reply.body.size()) + "\r\n" + extra +
                            (close ? "Connection: close\r\n" : "Connection: keep-alive\r\n") + "\r\n";
        if (!head) {
            // Cut short: the connection closes short of its length.
            bytes.append(reply.body, 0, mid ? reply.body.size() / 2 : reply.body.size());
        }
        return bytes;
    }

    LoopbackServer& _owner;
    int _listen = -1;
    int _wake[2] = {-1, -1};
    int _port = 0;
    std::unordered_map<int, Connection> _connections;
};

// Names match in any letter case. With repeated headers the first value is returned, and nullopt
// means that the header is absent, not empty.
std::optional<std::string> RecordedRequest::Header(std::string_view name) const {
    for (const auto& [key, value] : headers) {
        if (EqualsIgnoreCase(key, name)) return value;
    }
    return std::nullopt;
}

LoopbackServer::LoopbackServer() {
    // This holds for the whole process: writing to a closed socket or pipe then fails with an
    // error instead of ending the test run.
    std::signal(SIGPIPE, SIG_IGN);

    // Requests without a route get this reply until SetDefaultReply replaces it.
    _defaultReply.status = 404;
    _defaultReply.body = R"({"error":"no scripted reply"})";

    _loop = std::make_unique<Loop>(*this);
    _port = _loop->Port();
    // Started last, as the loop may call Answer at once and needs the default reply in place.
    _thread = std::thread([this] { _loop->Run(_stopping, _mutex); });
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
    // Scripting the same verb and path again replaces the earlier replies and starts counting from
    // the first one.
    _routes[{verb, path}] = Route{std::move(replies), 0};
}

void LoopbackServer::SetDefaultReply(ScriptedReply reply) {
    std::lock_guard lock(_mutex);
    _defaultReply = std::move(reply);
}

std::vector<RecordedRequest> LoopbackServer::Requests() const {
    std::lock_guard lock(_mutex);
    // Returns a copy made under the lock, so the test can read it while the server keeps logging.
    return _log;
}

std::size_t LoopbackServer::RequestCount() const {
    std::lock_guard lock(_mutex);
    return _log.size();
}

bool LoopbackServer::WaitForRequests(std::size_t count, std::chrono::milliseconds timeout) const {
    std::unique_lock lock(_mutex);
    // `count` is compared with the whole log, not with requests since the call, so it returns at
    // once if enough have arrived. False means the time ran out first.
    return _changed.wait_for(lock, timeout, [&] { return _log.size() >= count; });
}

void LoopbackServer::Stop() {
    {
        std::lock_guard lock(_mutex);
        // A repeated call does nothing, so a test may call Stop itself before the destructor does.
        if (_stopping) return;
        _stopping = true;
    }
    _changed.notify_all();
    // The flag is set before the wake-up, so the loop sees it when poll returns. The mutex is
    // released by then, because the loop needs it to read the flag and join would otherwise wait
    // forever.
    _loop->Wake();
    if (_thread.joinable()) _thread.join();
}

// Runs on the server's thread. The reply is copied under the lock, so later scripting cannot
// change it while it is rendered.
ScriptedReply LoopbackServer::Answer(RecordedRequest record) {
    ScriptedReply reply;
    {
        std::lock_guard lock(_mutex);
        // Verb and decoded path must match exactly, letter case included; the query plays no part.
        auto route = _routes.find({record.verb, record.path});
        if (route == _routes.end()) {
            reply = _defaultReply;
        } else {
            Route& r = route->second;
            // The last reply repeats once the sequence is used up: with two replies, `served` of
            // 0, 1, 2 picks index 0, 1, 1. ScriptSequence refuses an empty list, so `size() - 1`
            // does not wrap.
            reply = r.replies[std::min(r.served, r.replies.size() - 1)];
            ++r.served;
        }
        // Unmatched requests are logged too. Logging comes before sending, so a client that has
        // its reply finds its request in the log, and WaitForRequests does not wait for a reply's
        // delay.
        _log.push_back(std::move(record));
    }
    _changed.notify_all();
    return reply;
}

}  // namespace vxc::testing
