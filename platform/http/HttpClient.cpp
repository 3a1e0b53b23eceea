#include "platform/http/HttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cctype>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <vector>

#include "engine/MainThreadQueue.h"
#include "engine/SpinWait.h"

namespace vxc::platform::http {

namespace {

constexpr const char* ALLOWED_PROTOCOLS = "http,https";
// The worker waits this long at most when idle; a wake-up ends the wait at once.
constexpr int IDLE_POLL_MS = 1000;
// How long the worker, left with nothing in flight, looks for a new request before it
// sleeps: a caller that sends the next request as soon as a reply is in (one after the
// other) then saves a thread wake-up per request.
constexpr std::chrono::microseconds IDLE_SPIN{50};

void InitCurlOnce() {
    static const CURLcode init = curl_global_init(CURL_GLOBAL_DEFAULT);
    if (init != CURLE_OK) {
        throw std::runtime_error(std::string("[HttpClient] curl_global_init failed: ") +
                                 curl_easy_strerror(init));
    }
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// RFC 9110 token: what a method and a header name may consist of.
bool IsToken(std::string_view text) {
    static constexpr std::string_view EXTRA = "!#$%&'*+-.^_`|~";
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || EXTRA.find(c) != EXTRA.npos;
    });
}

// A line break or NUL in a value would let it forge further headers.
bool IsSafeHeaderValue(std::string_view value) {
    return value.find_first_of(std::string_view("\r\n\0", 3)) == value.npos;
}

struct CurlUrlDeleter {
    void operator()(CURLU* url) const { curl_url_cleanup(url); }
};
using ParsedUrl = std::unique_ptr<CURLU, CurlUrlDeleter>;

// Why the URL must not be used, or nothing when it may; `parsed` gets its parsed form.
std::optional<std::string> ParseUrl(const std::string& text, ParsedUrl& parsed) {
    ParsedUrl url(curl_url());
    if (url == nullptr) return "out of memory";
    CURLUcode rc = curl_url_set(url.get(), CURLUPART_URL, text.c_str(), 0);
    if (rc != CURLUE_OK) return std::string("malformed URL: ") + curl_url_strerror(rc);
    char* scheme = nullptr;
    rc = curl_url_get(url.get(), CURLUPART_SCHEME, &scheme, 0);
    std::string schemeText = rc == CURLUE_OK && scheme != nullptr ? scheme : "";
    curl_free(scheme);
    if (!EqualsIgnoreCase(schemeText, "http") && !EqualsIgnoreCase(schemeText, "https")) {
        return "unsupported URL scheme \"" + schemeText + "\": only http and https";
    }
    parsed = std::move(url);
    return std::nullopt;
}

}  // namespace

// The parsed form of the last few URLs that were sent: a URL sent again (a poll, the same
// endpoint once more) is copied, which costs the main thread a small part of parsing it.
class HttpClient::UrlCache {
public:
    // The parsed URL, or why it must not be used.
    std::optional<std::string> Parse(const std::string& text, ParsedUrl& parsed) {
        for (const Entry& entry : _entries) {
            if (entry.url != nullptr && entry.text == text) {
                parsed.reset(curl_url_dup(entry.url.get()));
                if (parsed == nullptr) return "out of memory";
                return std::nullopt;
            }
        }
        if (auto problem = ParseUrl(text, parsed)) return problem;
        Entry& slot = _entries[_next];
        _next = (_next + 1) % _entries.size();
        slot.url.reset(curl_url_dup(parsed.get()));
        slot.text = slot.url != nullptr ? text : std::string();
        return std::nullopt;
    }

private:
    struct Entry {
        std::string text;
        ParsedUrl url;
    };
    std::array<Entry, 8> _entries;
    std::size_t _next = 0;  // the slot the next new URL replaces
};

namespace {

// Why the verb or a header must not be sent, or nothing when they may.
std::optional<std::string> CheckVerbAndHeaders(const HttpRequest& request) {
    if (!IsToken(request.verb)) return "invalid HTTP verb";
    for (const auto& [name, value] : request.headers) {
        if (!IsToken(name)) return "invalid header name";
        if (!IsSafeHeaderValue(value)) {
            return "value of header \"" + name + "\" contains a line break or NUL";
        }
    }
    return std::nullopt;
}

HttpFailure Classify(CURLcode code) {
    switch (code) {
        case CURLE_OK:
            return HttpFailure::None;
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_RESOLVE_PROXY:
            return HttpFailure::NameResolution;
        case CURLE_OPERATION_TIMEDOUT:
            return HttpFailure::Timeout;
        case CURLE_WRITE_ERROR:
        case CURLE_PARTIAL_FILE:
        case CURLE_BAD_CONTENT_ENCODING:
        case CURLE_FILESIZE_EXCEEDED:
        case CURLE_READ_ERROR:
            return HttpFailure::Body;
        case CURLE_UNSUPPORTED_PROTOCOL:
        case CURLE_URL_MALFORMAT:
        case CURLE_NOT_BUILT_IN:
        case CURLE_BAD_FUNCTION_ARGUMENT:
            return HttpFailure::InvalidRequest;
        case CURLE_ABORTED_BY_CALLBACK:
            return HttpFailure::Cancelled;
        default:
            // Refused, reset, nothing received, send/receive errors, TLS and certificate
            // failures, garbled replies: the exchange itself broke.
            return HttpFailure::Connection;
    }
}

std::string_view TrimLineEnd(std::string_view text) {
    while (!text.empty() && (text.back() == '\r' || text.back() == '\n' || text.back() == ' ')) {
        text.remove_suffix(1);
    }
    return text;
}

std::string_view TrimStart(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    return text;
}

// One request from Send to its reply. Owned by the worker once queued.
struct Transfer {
    HttpRequest request;
    ParsedUrl url;
    engine::TaskCompletionSource<HttpReply> completion;
    HttpReply reply;
    std::string reason;  // reason phrase of the final status line
    CURL* easy = nullptr;
    curl_slist* headerList = nullptr;
    char error[CURL_ERROR_SIZE] = {};

    explicit Transfer(HttpRequest r) : request(std::move(r)) {}
    ~Transfer() { curl_slist_free_all(headerList); }
    Transfer(const Transfer&) = delete;
    Transfer& operator=(const Transfer&) = delete;

    void Complete() { completion.SetResult(std::move(reply)); }

    static size_t OnBody(char* data, size_t size, size_t count, void* user) {
        auto* self = static_cast<Transfer*>(user);
        try {
            self->reply.body.append(data, size * count);
        } catch (...) {
            return 0;  // curl reports a write error: the body cannot be kept whole
        }
        return size * count;
    }

    static size_t OnHeader(char* data, size_t size, size_t count, void* user) {
        auto* self = static_cast<Transfer*>(user);
        std::string_view line = TrimLineEnd(std::string_view(data, size * count));
        try {
            if (line.starts_with("HTTP/")) {
                // A new response (after a 100 Continue, say): keep only the last one's.
                self->reply.headers.clear();
                self->reason.clear();
                auto codeStart = line.find(' ');
                auto reasonStart = codeStart == line.npos ? line.npos : line.find(' ', codeStart + 1);
                if (reasonStart != line.npos) self->reason = line.substr(reasonStart + 1);
            } else if (auto colon = line.find(':'); colon != line.npos) {
                self->reply.headers.emplace_back(std::string(line.substr(0, colon)),
                                                 std::string(TrimStart(line.substr(colon + 1))));
            }
        } catch (...) {
            return 0;
        }
        return size * count;
    }
};

}  // namespace

class HttpClient::Worker {
public:
    explicit Worker(HttpClientOptions options) : _options(options) {
        InitCurlOnce();
        _multi = curl_multi_init();
        if (_multi == nullptr) throw std::runtime_error("[HttpClient] curl_multi_init failed");
        // More requests to one host wait inside curl for a connection of the pool instead
        // of opening a socket each.
        curl_multi_setopt(_multi, CURLMOPT_MAX_HOST_CONNECTIONS,
                          static_cast<long>(_options.maxConnectionsPerHost));
        _thread = std::thread([this] { Run(); });
    }

    ~Worker() {
        {
            std::lock_guard lock(_mutex);
            _stopping = true;
        }
        curl_multi_wakeup(_multi);
        _thread.join();
        for (CURL* easy : _idleEasy) curl_easy_cleanup(easy);
        curl_multi_cleanup(_multi);
        curl_slist_free_all(_noExpect);
    }

    void Enqueue(std::unique_ptr<Transfer> transfer) {
        bool wake = false;
        {
            std::lock_guard lock(_mutex);
            // Only a worker on its way to sleep needs a wake-up, and one per burst: a worker
            // still busy (or looking for requests) picks the request up before it sleeps.
            wake = _sleeping;
            _sleeping = false;
            _incoming.push_back(std::move(transfer));
            _hasIncoming.store(true, std::memory_order_release);
        }
        if (wake) curl_multi_wakeup(_multi);
    }

    void CancelAll() {
        std::unique_lock lock(_mutex);
        const std::uint64_t ticket = ++_cancelsAsked;
        lock.unlock();
        curl_multi_wakeup(_multi);
        lock.lock();
        _cancelsDoneChanged.wait(lock, [&] { return _cancelsDone >= ticket; });
    }

private:
    void Run() {
        std::deque<std::unique_ptr<Transfer>> incoming;
        while (true) {
            std::uint64_t cancels = 0;
            {
                std::lock_guard lock(_mutex);
                _sleeping = false;  // awake: requests from here on need no wake-up
                if (_stopping) break;
                incoming.swap(_incoming);
                _hasIncoming.store(false, std::memory_order_relaxed);
                cancels = _cancelsAsked;
            }
            for (auto& transfer : incoming) Start(std::move(transfer));
            incoming.clear();
            if (cancels > _cancelsSeen) {
                CancelEverything("request cancelled");
                _cancelsSeen = cancels;
                {
                    std::lock_guard lock(_mutex);
                    _cancelsDone = cancels;
                }
                _cancelsDoneChanged.notify_all();
            }

            // A finished transfer frees a connection that a transfer waiting for one (over
            // the per-host cap) takes at once, without waiting for the next poll.
            int running = 0;
            do {
                curl_multi_perform(_multi, &running);
            } while (Harvest() > 0);
            if (_active.empty()) SpinForIncoming();
            if (!ReadyToSleep()) continue;
            curl_multi_poll(_multi, nullptr, 0, IDLE_POLL_MS, nullptr);
        }
        CancelEverything("request cancelled: the HTTP client shut down");
        {
            // A CancelAll racing the destructor must not wait for a worker that is gone.
            std::lock_guard lock(_mutex);
            _cancelsDone = _cancelsAsked;
        }
        _cancelsDoneChanged.notify_all();
    }

    // Looks for a new request for IDLE_SPIN before the worker sleeps; requests queued
    // meanwhile send no wake-up.
    void SpinForIncoming() const { engine::SpinUntilSet(_hasIncoming, IDLE_SPIN); }

    // False when there is work to do first; else from here on a queued request wakes the
    // worker (a wake-up sent before the poll starts ends it at once).
    bool ReadyToSleep() {
        std::lock_guard lock(_mutex);
        if (!_incoming.empty() || _cancelsAsked > _cancelsSeen || _stopping) return false;
        _sleeping = true;
        return true;
    }

    void Start(std::unique_ptr<Transfer> owned) {
        Transfer& transfer = *owned;
        transfer.easy = TakeEasy();
        if (transfer.easy == nullptr) {
            Fail(transfer, HttpFailure::Connection, "could not create a transfer");
            return;
        }
        Configure(transfer);
        CURLMcode rc = curl_multi_add_handle(_multi, transfer.easy);
        if (rc != CURLM_OK) {
            ReturnEasy(transfer.easy);
            transfer.easy = nullptr;
            Fail(transfer, HttpFailure::Connection, curl_multi_strerror(rc));
            return;
        }
        _active.emplace(owned.get(), std::move(owned));
    }

    // The options every request shares, set once when a handle is made.
    CURL* NewEasy() {
        CURL* easy = curl_easy_init();
        if (easy == nullptr) return nullptr;
        curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, ALLOWED_PROTOCOLS);
        curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, ALLOWED_PROTOCOLS);
        curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(_options.connectTimeout.count()));
        curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(_options.totalTimeout.count()));
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Transfer::OnBody);
        curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &Transfer::OnHeader);
        return easy;
    }

    // Only what differs per request; what a previous request of the handle set and this one
    // does not want is put back to curl's default.
    void Configure(Transfer& transfer) {
        CURL* easy = transfer.easy;
        const HttpRequest& request = transfer.request;

        curl_easy_setopt(easy, CURLOPT_CURLU, transfer.url.get());
        curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer.error);
        curl_easy_setopt(easy, CURLOPT_PRIVATE, &transfer);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, &transfer);
        curl_easy_setopt(easy, CURLOPT_HEADERDATA, &transfer);

        const std::string& verb = request.verb;
        const bool head = verb == "HEAD";
        const bool sendBody =
            !head && (!request.body.empty() || verb == "POST" || verb == "PUT" || verb == "PATCH");
        if (sendBody) {
            curl_easy_setopt(easy, CURLOPT_NOBODY, 0L);
            curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
            curl_easy_setopt(easy, CURLOPT_POSTFIELDS, request.body.data());
            curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, verb == "POST" ? nullptr : verb.c_str());
        } else {
            // Back to a plain GET (this also drops a previous request's body), then the verb.
            curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
            if (head) curl_easy_setopt(easy, CURLOPT_NOBODY, 1L);
            curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, head || verb == "GET" ? nullptr : verb.c_str());
        }

        bool hasContentType = false;
        bool hasExpect = false;
        curl_slist* list = nullptr;
        std::string& line = _headerLine;
        auto append = [&list, &line] {
            curl_slist* grown = curl_slist_append(list, line.c_str());
            if (grown != nullptr) list = grown;
        };
        for (const auto& [name, value] : request.headers) {
            hasContentType = hasContentType || EqualsIgnoreCase(name, "Content-Type");
            hasExpect = hasExpect || EqualsIgnoreCase(name, "Expect");
            // "Name;" is curl's way to send a header with an empty value.
            line.assign(name);
            if (value.empty()) {
                line += ';';
            } else {
                line += ": ";
                line += value;
            }
            append();
        }
        // Only the caller's headers: no form content type of curl's own, and no
        // 100-continue round trip before large bodies.
        if (sendBody && !hasContentType) {
            line.assign("Content-Type:");
            append();
        }
        if (list == nullptr && !hasExpect) {
            // The common case of a request without headers of its own.
            curl_easy_setopt(easy, CURLOPT_HTTPHEADER, _noExpect);
            return;
        }
        if (!hasExpect) {
            line.assign("Expect:");
            append();
        }
        transfer.headerList = list;
        curl_easy_setopt(easy, CURLOPT_HTTPHEADER, list);
    }

    // Returns how many transfers finished.
    int Harvest() {
        int left = 0;
        int finished = 0;
        while (CURLMsg* message = curl_multi_info_read(_multi, &left)) {
            if (message->msg != CURLMSG_DONE) continue;
            CURL* easy = message->easy_handle;
            CURLcode code = message->data.result;
            Transfer* transfer = nullptr;
            curl_easy_getinfo(easy, CURLINFO_PRIVATE, &transfer);
            Finish(*transfer, code);
            ++finished;
        }
        return finished;
    }

    void Finish(Transfer& transfer, CURLcode code) {
        HttpReply& reply = transfer.reply;
        curl_easy_getinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &reply.status);
        if (code == CURLE_OK) {
            reply.completed = true;
            reply.failure = HttpFailure::None;
            if (reply.status >= 400) {
                reply.description = "HTTP " + std::to_string(reply.status);
                if (!transfer.reason.empty()) reply.description += " " + transfer.reason;
            }
        } else {
            reply.completed = false;
            reply.failure = Classify(code);
            reply.description = curl_easy_strerror(code);
            std::string_view detail = TrimLineEnd(transfer.error);
            if (!detail.empty()) reply.description += " (" + std::string(detail) + ")";
        }
        // Hand the reply over first: the main thread wakes while the handle is recycled.
        transfer.Complete();
        curl_multi_remove_handle(_multi, transfer.easy);
        ReturnEasy(transfer.easy);
        transfer.easy = nullptr;
        _active.erase(&transfer);
    }

    void Fail(Transfer& transfer, HttpFailure failure, std::string description) {
        transfer.reply.completed = false;
        transfer.reply.failure = failure;
        transfer.reply.description = std::move(description);
        transfer.Complete();
    }

    void CancelEverything(const char* description) {
        for (auto& [raw, transfer] : _active) {
            curl_multi_remove_handle(_multi, transfer->easy);
            curl_easy_cleanup(transfer->easy);
            transfer->easy = nullptr;
            Fail(*transfer, HttpFailure::Cancelled, description);
        }
        _active.clear();
        std::deque<std::unique_ptr<Transfer>> queued;
        {
            std::lock_guard lock(_mutex);
            queued.swap(_incoming);
            _hasIncoming.store(false, std::memory_order_relaxed);
        }
        for (auto& transfer : queued) Fail(*transfer, HttpFailure::Cancelled, description);
    }

    // The pool holds as many handles as were ever in flight at once.
    CURL* TakeEasy() {
        if (_idleEasy.empty()) return NewEasy();
        CURL* easy = _idleEasy.back();
        _idleEasy.pop_back();
        return easy;
    }

    void ReturnEasy(CURL* easy) {
        // Nothing of the finished request may be reached through the handle any more.
        curl_easy_setopt(easy, CURLOPT_CURLU, nullptr);
        curl_easy_setopt(easy, CURLOPT_HTTPHEADER, nullptr);
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, nullptr);
        curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, nullptr);
        curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, nullptr);
        curl_easy_setopt(easy, CURLOPT_PRIVATE, nullptr);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, nullptr);
        curl_easy_setopt(easy, CURLOPT_HEADERDATA, nullptr);
        _idleEasy.push_back(easy);
    }

    const HttpClientOptions _options;
    CURLM* _multi = nullptr;

    std::mutex _mutex;
    std::deque<std::unique_ptr<Transfer>> _incoming;  // guarded by _mutex
    bool _stopping = false;                           // guarded by _mutex
    bool _sleeping = false;                           // guarded by _mutex; see ReadyToSleep
    std::atomic<bool> _hasIncoming{false};            // !_incoming.empty(), changed under _mutex
    std::uint64_t _cancelsAsked = 0;                  // guarded by _mutex
    std::uint64_t _cancelsDone = 0;                   // guarded by _mutex
    std::condition_variable _cancelsDoneChanged;

    // Worker thread only.
    std::unordered_map<Transfer*, std::unique_ptr<Transfer>> _active;
    std::vector<CURL*> _idleEasy;
    std::uint64_t _cancelsSeen = 0;
    std::string _headerLine;  // reused to build each header line
    curl_slist* _noExpect = curl_slist_append(nullptr, "Expect:");

    std::thread _thread;  // last: starts once everything above exists
};

HttpClient::HttpClient(HttpClientOptions options) : _urls(std::make_unique<UrlCache>()) {
    // Replies are posted to the main thread: make sure the queue knows which one that is
    // before the worker ever touches it.
    engine::MainThreadQueue::Instance();
    _worker = std::make_unique<Worker>(options);
}

HttpClient::~HttpClient() = default;

void HttpClient::CancelAll() { _worker->CancelAll(); }

engine::Task<HttpReply> HttpClient::Send(HttpRequest request) {
    auto transfer = std::make_unique<Transfer>(std::move(request));
    auto task = transfer->completion.GetTask();
    // The URL parsed here (or copied from its earlier parse) is handed to curl as it is, so
    // curl does not parse it again.
    auto problem = CheckVerbAndHeaders(transfer->request);
    if (!problem) problem = _urls->Parse(transfer->request.url, transfer->url);
    if (problem) {
        transfer->reply.failure = HttpFailure::InvalidRequest;
        transfer->reply.description = std::move(*problem);
        transfer->Complete();
        return task;
    }
    _worker->Enqueue(std::move(transfer));
    return task;
}

}  // namespace vxc::platform::http
