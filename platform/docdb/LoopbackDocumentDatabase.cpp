/*
 * Turns calls into HTTP requests on one worker thread, and the server's event stream into listener
 * callbacks on a second, the feed thread. An operation is queued, checks its path on the worker
 * and goes through Exchange, which renews a refused session once. A listener is queued too, enters
 * the shared map and is registered with the feed as soon as a feed id is known. Session, feed id
 * and listener map share one mutex, which is released before requests, store writes and callbacks.
 * A new session clears the feed id and restarts the feed.
 */
#include "platform/docdb/LoopbackDocumentDatabase.h"

#include <httplib.h>
#include <signal.h>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

#include "engine/Log.h"
#include "engine/MainThreadQueue.h"
#include "platform/credentials/CredentialStore.h"
#include "platform/docdb/DocumentPath.h"
#include "platform/docdb/JobQueue.h"
#include "platform/docdb/ListenerGate.h"

namespace vxc::platform::docdb {
namespace {

using engine::Task;
using Json = nlohmann::ordered_json;

constexpr const char* CLASS_NAME = "LoopbackDocumentDatabase";
// How long the feed waits for a new session after the database refused its own.
constexpr auto REFUSED_FEED_WAIT = std::chrono::seconds(2);

// A message reads like "[LoopbackDocumentDatabase] GetDocument: not signed in", so it still names
// the operation when the error surfaces far from the call.
DatabaseError Error(DatabaseErrorCode code, std::string_view operation, const std::string& what) {
    return DatabaseError(code, "[" + std::string(CLASS_NAME) + "] " + std::string(operation) + ": " + what);
}

// Paths go into the URL segment by segment, each percent-escaped.
std::string Escape(const std::string& path) {
    std::string out;
    for (unsigned char c : path) {
        // The slash passes through because it separates segments: "rooms/a b" becomes
        // "rooms/a%20b". Reading bytes as unsigned char keeps those from 0x80 up in the range
        // std::isalnum accepts; each byte of a UTF-8 character is escaped on its own, so "é" gives
        // "%C3%A9".
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~' || c == '/') {
            out += static_cast<char>(c);
        } else {
            // Room for the percent sign, two hex digits and the terminating null.
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", c);
            out += hex;
        }
    }
    return out;
}

// Callers come here once they know the request did not succeed. A result without a response has no
// status to read, so that case is tested first. A missing document is not expected as a 404:
// GetDocument takes absence from `exists` in a 200 reply.
DatabaseError FromStatus(std::string_view operation, const httplib::Result& result) {
    if (!result) return Error(DatabaseErrorCode::Unavailable, operation, "the database cannot be reached");
    switch (result->status) {
        case 401:
            return Error(DatabaseErrorCode::NotSignedIn, operation, "not signed in");
        case 403:
            return Error(DatabaseErrorCode::PermissionDenied, operation, "permission denied");
        case 400:
        case 404:
            return Error(DatabaseErrorCode::InvalidArgument, operation, "refused by the database");
        default:
            return Error(DatabaseErrorCode::Unavailable, operation,
                         "the database answered " + std::to_string(result->status));
    }
}

// One subscription, shared by the registration's remover, the queued jobs and, once started, the
// _listeners map. `collection` selects which of the two callbacks is used; AddListener gets null
// for the other.
struct Listener {
    std::int64_t id = 0;
    std::string path;
    bool collection = false;
    ListenerGate gate;
    DocumentCallback documentCallback;
    CollectionCallback collectionCallback;
    // Feed thread only, but for `ended`, which the worker also sets when the session ends.
    bool delivered = false;
    std::atomic<bool> ended{false};
    // What the last delivered snapshot held. Later messages are compared with it to drop repeats
    // and, for collections, to work out the changes.
    DocumentSnapshot lastDocument;
    std::map<std::string, Json> lastDocuments;
};

// The worker and the feed thread may both find a reason to end the same listener; the atomic
// exchange lets just one of them report it. The snapshot that goes with the error is an empty one.
void DeliverError(Listener& listener, const DatabaseError& error) {
    if (listener.ended.exchange(true)) return;  // a listener ends once
    listener.gate.Deliver(CLASS_NAME, [&] {
        if (listener.collection) {
            listener.collectionCallback(CollectionSnapshot{}, error);
        } else {
            listener.documentCallback(DocumentSnapshot{}, error);
        }
    });
}

// The session as it is to be kept in the credential store. The values come from the worker;
// the store is written on the main thread only.
struct SessionKeeper {
    std::mutex mutex;
    std::string session;
    std::string customToken;
    credentials::CredentialStore* store = nullptr;  // main thread only

    // Main thread: the store gets the values as they are now, so writes posted out of order
    // still end with the latest.
    void Write() {
        // No store was attached, or it was detached after this write had been posted.
        if (!store) return;
        std::string s;
        std::string t;
        {
            // Copied out so that the store is called without the lock, which the worker needs in
            // Remember.
            std::lock_guard lock(mutex);
            s = session;
            t = customToken;
        }
        // An empty session stands for signed out, and the custom token goes with it.
        if (s.empty()) {
            store->Remove(LoopbackDocumentDatabase::SESSION_KEY);
            store->Remove(LoopbackDocumentDatabase::CUSTOM_TOKEN_KEY);
        } else {
            store->Set(LoopbackDocumentDatabase::SESSION_KEY, s);
            store->Set(LoopbackDocumentDatabase::CUSTOM_TOKEN_KEY, t);
        }
    }
};

}  // namespace

class LoopbackDocumentDatabase::Impl {
public:
    using Job = JobQueue::Job;

    // Both threads start inside the initializer list and use the other members at once. That works
    // because members are initialized in declaration order, with the threads declared last.
    explicit Impl(LoopbackDocumentDatabaseOptions options)
        : _options(std::move(options)),
          _client(MakeClient()),
          _worker([this] { _jobs.Run(); }),
          _feedThread([this] { RunFeed(); }) {}

    // Everything that could block a thread is released before the joins: the job queue for the
    // worker, the condition variable and the open stream for the feed thread.
    ~Impl() {
        {
            // Set under the mutex so that the feed thread cannot test its wait condition, miss the
            // change and then sleep through the notification.
            std::lock_guard lock(_mutex);
            _stopping = true;
        }
        _jobs.Stop();
        _feedWake.notify_all();
        {
            // Stopping the client from here ends the blocking Get in RunFeed. If the feed thread
            // has not published its client yet, the `_stopping` test in its receiver ends the
            // stream at the next chunk.
            std::lock_guard lock(_feedClientMutex);
            if (_feedClient) _feedClient->stop();
        }
        _worker.join();
        _feedThread.join();
    }

    // The worker, the feed stream and the feed's registrations each get a client of their own. The
    // second argument of each timeout is the microsecond part; requestTimeout counts whole
    // seconds, so it is zero.
    std::unique_ptr<httplib::Client> MakeClient() const {
        auto client = std::make_unique<httplib::Client>(_options.baseUrl);
        client->set_tcp_nodelay(true);
        client->set_keep_alive(true);
        client->set_connection_timeout(_options.requestTimeout.count(), 0);
        client->set_read_timeout(_options.requestTimeout.count(), 0);
        client->set_write_timeout(_options.requestTimeout.count(), 0);
        return client;
    }

    void Enqueue(Job job) { _jobs.Enqueue(std::move(job)); }

    // For work whose outcome the caller waits for: what the body returns or throws ends the task.
    // Enqueue takes bare jobs, which have no task and are told through `closing` when the queue
    // shuts down.
    template <class T, class Body>
    Task<T> Submit(std::string_view operation, Body body) {
        return _jobs.Submit<T>(operation, std::move(body));
    }

    // --- worker thread ---

    std::string Session(std::string_view operation) {
        // Throwing here keeps an operation without a session from sending a request at all. The
        // copy stays usable after the lock is gone, even if the session is replaced meanwhile.
        std::lock_guard lock(_mutex);
        if (_session.empty()) throw Error(DatabaseErrorCode::NotSignedIn, operation, "not signed in");
        return _session;
    }

    httplib::Headers Headers(const std::string& session) const {
        return {{"Authorization", "Bearer " + session}};
    }

    // Redeems a custom token for a session; faults with InvalidToken when it is refused.
    std::string RequestSession(std::string_view op, const std::string& token) {
        // Also reached from Renew when a session was restored without its custom token;
        // InvalidToken then makes Renew sign out.
        if (token.empty()) throw Error(DatabaseErrorCode::InvalidToken, op, "custom token is empty");
        auto result = _client->Post("/docdb/signin", Json{{"token", token}}.dump(), "application/json");
        if (!result) throw Error(DatabaseErrorCode::Unavailable, op, "the database cannot be reached");
        // The code matters to Renew: InvalidToken ends the session, while Unavailable leaves it in
        // place for a later try.
        if (result->status == 401 || result->status == 400)
            throw Error(DatabaseErrorCode::InvalidToken, op, "custom token was refused");
        if (result->status != 200) throw FromStatus(op, result);
        // With exceptions switched off, malformed JSON comes back as a discarded value, which the
        // is_object test below rejects.
        Json reply = Json::parse(result->body, nullptr, false);
        if (!reply.is_object() || !reply.contains("session") || !reply["session"].is_string())
            throw Error(DatabaseErrorCode::Unavailable, op, "the database answered without a session");
        return reply["session"].get<std::string>();
    }

    // The new session is adopted only after RequestSession returns, so a refused token or an
    // unreachable server leaves the current user signed in.
    void SignIn(const std::string& token) {
        Adopt(RequestSession("SignInWithCustomToken", token), token);
    }

    // Any thread: the session to keep in the store from now on.
    void Remember(const std::string& session, const std::string& customToken) {
        {
            std::lock_guard lock(_keeper->mutex);
            _keeper->session = session;
            _keeper->customToken = customToken;
        }
        // The post may run after the database is gone. The weak pointer turns it into a no-op then
        // instead of keeping the keeper alive.
        engine::MainThreadQueue::Instance().Post([keeper = std::weak_ptr<SessionKeeper>(_keeper)] {
            if (auto alive = keeper.lock()) alive->Write();
        });
    }

    // Makes a session current for operations, store and feed. Listeners stay in the map, so they
    // move to the new feed when HandleEvent registers them there.
    void Adopt(const std::string& session, const std::string& customToken) {
        {
            std::lock_guard lock(_mutex);
            _session = session;
            _customToken = customToken;
            // The old feed belongs to the old session. With the id cleared, StartListener leaves
            // registration to the next feed.
            _feedId.clear();
        }
        Remember(session, customToken);
        RestartFeed();
    }

    // A new session gets a new feed.
    void RestartFeed() {
        {
            // The lock keeps the client alive during stop: RunFeed clears the pointer under the
            // same mutex before it destroys the client.
            std::lock_guard lock(_feedClientMutex);
            if (_feedClient) _feedClient->stop();
        }
        _feedWake.notify_all();
    }

    // Signed out: nothing kept, and every live listener hears it.
    void EndSession() {
        // Listeners are collected under the lock and told after it is released, because a callback
        // may call back into the database and need the same non-recursive mutex.
        std::vector<std::shared_ptr<Listener>> live;
        {
            std::lock_guard lock(_mutex);
            _session.clear();
            _customToken.clear();
            _feedId.clear();
            for (auto& [id, listener] : _listeners) live.push_back(listener);
            _listeners.clear();
        }
        Remember("", "");
        RestartFeed();
        for (const auto& listener : live) {
            // A listener the server already ended with an error has had its last callback.
            if (!listener->ended)
                DeliverError(*listener, Error(DatabaseErrorCode::NotSignedIn,
                                              listener->collection ? "ListenCollection" : "ListenDocument",
                                              "not signed in"));
        }
    }

    // Worker thread. The database refused `stale`: signs in again with the custom token it came
    // from. False when no session is left (the token was refused too, or there was none).
    bool Renew(std::string_view op, const std::string& stale) {
        std::string token;
        {
            std::lock_guard lock(_mutex);
            // Someone else has already dealt with this refusal. If an operation and the feed are
            // both refused with session "A", the first renewal moves on to "B"; the second sees
            // "B" instead of "A" and returns true without another sign-in.
            if (_session != stale) return !_session.empty();
            token = _customToken;
        }
        std::string session;
        try {
            session = RequestSession(op, token);
        } catch (const DatabaseError& error) {
            // Only a refused token proves the session is lost. Other errors, such as an
            // unreachable server, go to the caller and leave session and token as they are.
            if (error.Code() != DatabaseErrorCode::InvalidToken) throw;
            engine::Debug::LogWarning("[" + std::string(CLASS_NAME) + "] " + std::string(op) +
                                      ": the session and its custom token were refused; signed out");
            EndSession();
            return false;
        }
        Adopt(session, token);
        return true;
    }

    void KeepSessionIn(credentials::CredentialStore* store) {
        // Set before the null test, so passing null detaches the store and later writes do
        // nothing.
        _keeper->store = store;
        if (!store) return;
        const auto session = store->Get(LoopbackDocumentDatabase::SESSION_KEY);
        const auto token = store->Get(LoopbackDocumentDatabase::CUSTOM_TOKEN_KEY);
        std::string current;
        std::string currentToken;
        bool restored = false;
        {
            std::lock_guard lock(_mutex);
            // A user who is already signed in wins over the stored one. The stored session is not
            // checked here; if the server refuses it, the first 401 leads to Renew.
            if (_session.empty() && session && !session->empty()) {
                _session = *session;
                // Without a stored token the session works until it is refused, and then ends,
                // since there is nothing to renew it with.
                _customToken = token.value_or("");
                _feedId.clear();
                restored = true;
            }
            current = _session;
            currentToken = _customToken;
        }
        {
            // The keeper must hold the same values as the database before any Write; a Write with
            // its initial empty strings would erase the stored session.
            std::lock_guard lock(_keeper->mutex);
            _keeper->session = current;
            _keeper->customToken = currentToken;
        }
        // A restored session came from the store, so only the feed thread, which may be waiting
        // for a session, needs to know. Otherwise the store is brought in line with the current
        // state, which covers a sign-in made before the store was attached.
        if (restored) {
            _feedWake.notify_all();
        } else {
            _keeper->Write();
        }
    }

    // Main thread: the store forgets the session now, so a sign-out is lasting once the store
    // is flushed, whatever is still queued.
    void ForgetKept() {
        {
            // Clearing the values as well as the store makes a write that was posted earlier, but
            // has not run yet, find them empty instead of putting the old session back.
            std::lock_guard lock(_keeper->mutex);
            _keeper->session.clear();
            _keeper->customToken.clear();
        }
        _keeper->Write();
    }

    // Runs one document request on the worker and returns the reply object. `data` must hold a
    // value for PUT and POST, which dereference it; a method other than GET, PUT or POST is sent
    // as DELETE.
    Json Exchange(std::string_view op, const std::string& method, const std::string& path,
                  const std::optional<Json>& data) {
        std::string session = Session(op);
        const std::string url = "/docdb/documents/" + Escape(path);
        // Captures `session` by reference, so the second call goes out with the renewed session.
        auto send = [&]() -> httplib::Result {
            if (method == "GET") return _client->Get(url, Headers(session));
            if (method == "PUT")
                return _client->Put(url, Headers(session), Json{{"data", *data}}.dump(), "application/json");
            if (method == "POST")
                return _client->Post(url, Headers(session), Json{{"data", *data}}.dump(), "application/json");
            return _client->Delete(url, Headers(session));
        };
        httplib::Result result = send();
        // One renewal per operation: if "A" is refused and Renew obtains "B", the request is
        // repeated with "B". A second 401 falls through to FromStatus and becomes NotSignedIn, so
        // a server that keeps refusing cannot cause a loop.
        if (result && result->status == 401) {
            if (!Renew(op, session)) throw Error(DatabaseErrorCode::NotSignedIn, op, "not signed in");
            session = Session(op);
            result = send();
        }
        if (!result || result->status != 200) throw FromStatus(op, result);
        Json reply = Json::parse(result->body, nullptr, false);
        if (!reply.is_object())
            throw Error(DatabaseErrorCode::Unavailable, op, "the database answered badly");
        return reply;
    }

    // --- listeners ---

    std::shared_ptr<Listener> AddListener(std::string path, bool collection,
                                          DocumentCallback documentCallback,
                                          CollectionCallback collectionCallback) {
        // Returns before the path or the session is checked; those errors reach the callback from
        // the worker. Because the start is queued, a listener added right after
        // SignInWithCustomToken waits for that sign-in and needs no extra care from the caller.
        auto listener = std::make_shared<Listener>();
        listener->path = std::move(path);
        listener->collection = collection;
        listener->documentCallback = std::move(documentCallback);
        listener->collectionCallback = std::move(collectionCallback);
        {
            std::lock_guard lock(_mutex);
            listener->id = ++_nextListenerId;
        }
        Enqueue([this, listener](bool closing) { StartListener(listener, closing); });
        return listener;
    }

    // Runs on the worker. Each way of failing ends the listener through its callback, as there is
    // no task to fault.
    void StartListener(const std::shared_ptr<Listener>& listener, bool closing) {
        const std::string_view op = listener->collection ? "ListenCollection" : "ListenDocument";
        if (closing) {
            DeliverError(*listener, _jobs.Closed(op));
            return;
        }
        const bool valid = listener->collection ? DocumentPath::IsCollection(listener->path)
                                                : DocumentPath::IsDocument(listener->path);
        if (!valid) {
            DeliverError(*listener, Error(DatabaseErrorCode::InvalidArgument, op,
                                          "invalid path \"" + listener->path + "\""));
            return;
        }
        std::string session;
        std::string feedId;
        {
            // Reading the feed id and entering the map are one step. HandleEvent likewise sets the
            // id and copies the map in one step, so a listener is either in that copy or sees the
            // id here, and is not left out between the two.
            std::lock_guard lock(_mutex);
            session = _session;
            feedId = _feedId;
            // The registration may have been removed while this job was queued. Its remover closes
            // the gate before it erases the map entry, so testing the gate under this lock keeps a
            // removed listener from entering the map for good.
            if (!session.empty() && !listener->gate.IsClosed()) _listeners[listener->id] = listener;
        }
        if (session.empty()) {
            DeliverError(*listener, Error(DatabaseErrorCode::NotSignedIn, op, "not signed in"));
            return;
        }
        // Without a feed yet, the feed thread registers it once the feed is up.
        if (!feedId.empty()) Register(*_client, session, feedId, *listener);
    }

    // The client is a parameter because two threads register: the worker passes `_client`, the
    // feed thread its own registrar.
    void Register(httplib::Client& client, const std::string& session, const std::string& feedId,
                  const Listener& listener) {
        Json body{{"listener", listener.id}, {"path", listener.path}, {"collection", listener.collection}};
        client.Post("/docdb/feeds/" + feedId + "/listeners", Headers(session), body.dump(),
                    "application/json");
    }

    // Erasing the entry first makes HandleEvent drop events for this id that are still on their
    // way, without waiting for the server to hear of the removal.
    void RemoveListener(const std::shared_ptr<Listener>& listener) {
        std::string session;
        std::string feedId;
        {
            std::lock_guard lock(_mutex);
            _listeners.erase(listener->id);
            session = _session;
            feedId = _feedId;
        }
        // Without a feed there is no registration on the server to delete, and the next feed will
        // not include this listener.
        if (session.empty() || feedId.empty()) return;
        const std::int64_t id = listener->id;
        // Session and feed id are captured as they were at removal, so a feed that replaced this
        // one in the meantime is not addressed. When the queue is closing, the request is skipped.
        Enqueue([this, session, feedId, id](bool closing) {
            if (closing) return;
            _client->Delete("/docdb/feeds/" + feedId + "/listeners/" + std::to_string(id), Headers(session));
        });
    }

    // --- feed thread ---

    void RunFeed() {
        // The first connection is tried without delay; later rounds wait first. Each round waits
        // until there is a session, streams with it until the connection ends, and starts over.
        bool first = true;
        std::string refused;  // the session the feed last refused
        while (true) {
            std::string session;
            {
                std::unique_lock lock(_mutex);
                if (!refused.empty()) {
                    // Until the worker has signed in again (or given up); then a new try.
                    _feedWake.wait_for(lock, REFUSED_FEED_WAIT,
                                       [&] { return _stopping || _session != refused; });
                    // Cleared after one wait, so the same session is tried again if nobody
                    // replaced it. A renewal wakes the wait early; with the server out of reach it
                    // lasts the full two seconds.
                    refused.clear();
                } else if (!first) {
                    _feedWake.wait_for(lock, _options.reconnectDelay, [this] { return _stopping; });
                }
                // While signed out the thread sleeps here without polling. Adopt and KeepSessionIn
                // wake it.
                _feedWake.wait(lock, [this] { return _stopping || !_session.empty(); });
                if (_stopping) return;
                session = _session;
                // The id of a dropped feed must not be used for registrations while the next one
                // is being opened.
                _feedId.clear();
            }
            first = false;
            auto client = MakeClient();
            // The feed pings every half second; a longer silence means the connection is gone.
            client->set_read_timeout(3, 0);
            {
                // From here on RestartFeed and the destructor can end the Get below.
                std::lock_guard lock(_feedClientMutex);
                _feedClient = client.get();
            }
            // The feed client stays busy with its Get for as long as the stream lasts, and
            // `_client` belongs to the worker, so registrations sent from this thread need a third
            // connection.
            auto registrar = MakeClient();
            std::string buffer;
            int status = 0;
            client->Get(
                "/docdb/feed", Headers(session),
                [&](const httplib::Response& response) {
                    status = response.status;
                    return response.status == 200;
                },
                [&](const char* data, std::size_t length) {
                    buffer.append(data, length);
                    std::size_t end;
                    // Events end with a blank line, but a chunk may hold part of one or several.
                    // With "data: {}\n\nda" in the buffer, find gives 8, the event is the first 8
                    // characters, and erasing 10 leaves "da" for the next chunk to complete.
                    while ((end = buffer.find("\n\n")) != std::string::npos) {
                        std::string event = buffer.substr(0, end);
                        buffer.erase(0, end + 2);
                        HandleEvent(event, session, *registrar);
                    }
                    // Returning false ends the Get. This also catches a session change whose stop
                    // call came before the client was published.
                    std::lock_guard lock(_mutex);
                    return !_stopping && _session == session;
                });
            {
                // The client is destroyed at the end of this round, so the pointer has to go
                // first.
                std::lock_guard lock(_feedClientMutex);
                _feedClient = nullptr;
            }
            // The sign-in is left to the worker, which owns `_client` and runs renewals one after
            // another. Other endings need nothing here; the next round waits for the reconnect
            // delay.
            if (status == 401) {
                refused = session;
                Enqueue([this, session](bool closing) {
                    if (closing) return;
                    // A bare job has no task to carry an error, so one thrown by Renew has to stop
                    // here.
                    try {
                        Renew("ListenDocument", session);
                    } catch (const DatabaseError&) {
                        // Unreachable: the feed tries again.
                    }
                });
            }
        }
    }

    // Runs on the feed thread with one complete event. A message with "feed" announces the
    // connection, one with "error" ends a listener, and the rest are snapshots for the listener
    // they name.
    void HandleEvent(const std::string& event, const std::string& session, httplib::Client& registrar) {
        std::string data;
        std::size_t start = 0;
        while (start < event.size()) {
            std::size_t end = event.find('\n', start);
            std::string line =
                event.substr(start, end == std::string::npos ? std::string::npos : end - start);
            // The prefix is six characters long. Several data lines are joined into one JSON text;
            // lines of other kinds are ignored, so an event made up of those alone is dropped
            // below.
            if (line.rfind("data: ", 0) == 0) data += line.substr(6);
            if (end == std::string::npos) break;
            start = end + 1;
        }
        if (data.empty()) return;
        Json message = Json::parse(data, nullptr, false);
        if (!message.is_object()) return;
        if (message.contains("feed")) {
            std::vector<std::shared_ptr<Listener>> live;
            std::string feedId = message.value("feed", "");
            {
                // From this step on StartListener registers newcomers itself, while those already
                // in the map are registered below. The requests are sent after the lock is
                // released.
                std::lock_guard lock(_mutex);
                _feedId = feedId;
                ++_feedConnections;
                for (auto& [id, listener] : _listeners) live.push_back(listener);
            }
            for (const auto& listener : live) Register(registrar, session, feedId, *listener);
            return;
        }
        std::shared_ptr<Listener> listener;
        {
            std::lock_guard lock(_mutex);
            // Ids start at 1, so the default of -1 makes a message without a listener id match
            // nothing.
            auto found = _listeners.find(message.value("listener", std::int64_t{-1}));
            if (found == _listeners.end()) return;
            // The shared pointer keeps the listener alive through the delivery, even if it is
            // removed from the map meanwhile.
            listener = found->second;
        }
        if (listener->ended) return;
        const std::string_view op = listener->collection ? "ListenCollection" : "ListenDocument";
        if (message.contains("error")) {
            const std::string code = message.value("error", "");
            {
                // Taken out of the map so that a reconnect does not register a listener that has
                // already ended.
                std::lock_guard lock(_mutex);
                _listeners.erase(listener->id);
            }
            DeliverError(*listener, Error(code == "permission-denied" ? DatabaseErrorCode::PermissionDenied
                                                                      : DatabaseErrorCode::InvalidArgument,
                                          op, code + " for \"" + listener->path + "\""));
            return;
        }
        if (listener->collection) {
            DeliverCollection(*listener, message);
        } else {
            DeliverDocument(*listener, message);
        }
    }

    // The first snapshot is delivered even if the document does not exist; after that only a
    // change of existence or data is. If {"n":1} was delivered, the same value sent again after a
    // reconnect is dropped and {"n":2} goes through.
    static void DeliverDocument(Listener& listener, const Json& message) {
        DocumentSnapshot snapshot;
        snapshot.path = listener.path;
        snapshot.id = DocumentPath::Id(listener.path);
        snapshot.exists = message.value("exists", false);
        if (snapshot.exists && message.contains("data") && message["data"].is_object())
            snapshot.data = message["data"];
        if (listener.delivered && snapshot.exists == listener.lastDocument.exists &&
            snapshot.data == listener.lastDocument.data)
            return;
        // Recorded before the callback runs, so the next message is compared with this one.
        listener.delivered = true;
        listener.lastDocument = snapshot;
        listener.gate.Deliver(CLASS_NAME, [&] { listener.documentCallback(snapshot, std::nullopt); });
    }

    static void DeliverCollection(Listener& listener, const Json& message) {
        // Keyed by id, which gives the snapshot its order; if an id occurs twice, the later entry
        // wins. Entries without a string id or without data are left out.
        std::map<std::string, Json> now;
        for (const Json& d : message.value("documents", Json::array())) {
            if (d.is_object() && d.contains("id") && d["id"].is_string() && d.contains("data"))
                now[d["id"].get<std::string>()] = d["data"];
        }
        auto snapshotOf = [&](const std::string& id, const Json& data) {
            DocumentSnapshot s;
            s.exists = true;
            s.id = id;
            s.path = listener.path + "/" + id;
            s.data = data;
            return s;
        };
        CollectionSnapshot snapshot;
        snapshot.path = listener.path;
        // Suppose the last snapshot held a=1 and b=2 and the new one holds b=3 and c=4. This loop
        // lists b and c as documents and records b as Modified and c as Added; the loop after it
        // records a as Removed.
        for (const auto& [id, data] : now) {
            snapshot.documents.push_back(snapshotOf(id, data));
            auto before = listener.lastDocuments.find(id);
            if (before == listener.lastDocuments.end() || !listener.delivered) {
                snapshot.changes.push_back({DocumentChangeType::Added, snapshotOf(id, data)});
            } else if (before->second != data) {
                snapshot.changes.push_back({DocumentChangeType::Modified, snapshotOf(id, data)});
            }
        }
        if (listener.delivered) {
            // A removed document is reported with the data it last had, and its snapshot still
            // says `exists`.
            for (const auto& [id, data] : listener.lastDocuments) {
                if (!now.count(id))
                    snapshot.changes.push_back({DocumentChangeType::Removed, snapshotOf(id, data)});
            }
            // Tested only after a first delivery, so an empty collection is still reported once.
            if (snapshot.changes.empty()) return;
        }
        listener.delivered = true;
        listener.lastDocuments = std::move(now);
        listener.gate.Deliver(CLASS_NAME, [&] { listener.collectionCallback(snapshot, std::nullopt); });
    }

    // Counts the feed announcements received, so an attempt that was refused or never connected
    // does not add to it.
    int FeedConnections() const {
        std::lock_guard lock(_mutex);
        return _feedConnections;
    }

    // Declared before `_client` because MakeClient reads the options while that member is being
    // initialized.
    const LoopbackDocumentDatabaseOptions _options;
    std::unique_ptr<httplib::Client> _client;  // worker thread only

    // Guards the members from here to `_listeners`. It is not held together with the feed client's
    // or the keeper's mutex, so those locks have no order to keep.
    mutable std::mutex _mutex;
    std::condition_variable _feedWake;
    bool _stopping = false;  // for the feed thread
    std::string _session;
    std::string _customToken;  // the token _session came from
    // Empty while no feed is known to be up for the current session.
    std::string _feedId;
    int _feedConnections = 0;
    std::int64_t _nextListenerId = 0;
    // The started listeners that have not ended or been removed; each new feed registers what is
    // in here.
    std::map<std::int64_t, std::shared_ptr<Listener>> _listeners;

    // Shared so that writes posted to the main thread can hold weak pointers to it.
    const std::shared_ptr<SessionKeeper> _keeper = std::make_shared<SessionKeeper>();

    // Separate from `_mutex`, so stopping the stream does not hold up those who need the session
    // or the listeners.
    std::mutex _feedClientMutex;
    httplib::Client* _feedClient = nullptr;

    JobQueue _jobs{CLASS_NAME};
    std::thread _worker;  // after everything above
    std::thread _feedThread;
};

// The signal setting applies to the whole process. It comes before Impl is created because Impl's
// threads may start sending at once.
LoopbackDocumentDatabase::LoopbackDocumentDatabase(LoopbackDocumentDatabaseOptions options) {
    // The HTTP library writes without MSG_NOSIGNAL: a request written to a kept-alive
    // connection the server just closed must fail, not end the process.
    ::signal(SIGPIPE, SIG_IGN);
    _impl = std::make_unique<Impl>(std::move(options));
}

// Defined here because the unique_ptr needs the complete Impl to delete it.
LoopbackDocumentDatabase::~LoopbackDocumentDatabase() = default;

Task<void> LoopbackDocumentDatabase::SignInWithCustomToken(std::string token) {
    return _impl->Submit<void>("SignInWithCustomToken",
                               [impl = _impl.get(), token = std::move(token)] { impl->SignIn(token); });
}

void LoopbackDocumentDatabase::KeepSessionIn(credentials::CredentialStore* store) {
    _impl->KeepSessionIn(store);
}

// The store is cleared on the calling thread at once, while ending the session waits its turn, so
// operations queued before the sign-out still run with the session.
Task<void> LoopbackDocumentDatabase::SignOut() {
    _impl->ForgetKept();
    return _impl->Submit<void>("SignOut", [impl = _impl.get()] { impl->EndSession(); });
}

// The path is checked inside the job, so a bad one faults the task instead of throwing at the
// caller. A document that does not exist is a success with `exists` false and no data.
Task<DocumentSnapshot> LoopbackDocumentDatabase::GetDocument(std::string path) {
    constexpr std::string_view op = "GetDocument";
    return _impl->Submit<DocumentSnapshot>(op, [impl = _impl.get(), path = std::move(path), op] {
        if (!DocumentPath::IsDocument(path))
            throw Error(DatabaseErrorCode::InvalidArgument, op, "invalid document path \"" + path + "\"");
        Json reply = impl->Exchange(op, "GET", path, std::nullopt);
        DocumentSnapshot snapshot;
        snapshot.path = path;
        snapshot.id = DocumentPath::Id(path);
        snapshot.exists = reply.value("exists", false);
        if (snapshot.exists && reply.contains("data") && reply["data"].is_object())
            snapshot.data = reply["data"];
        return snapshot;
    });
}

// The registration holds a plain pointer to Impl, so it has to be removed or destroyed while the
// database still exists.
ListenerRegistration LoopbackDocumentDatabase::ListenDocument(std::string path, DocumentCallback callback) {
    auto listener = _impl->AddListener(std::move(path), false, std::move(callback), nullptr);
    return ListenerRegistration([impl = _impl.get(), listener] {
        // The gate closes before the map entry is erased, as StartListener relies on. The callback
        // is released only if Close returns true, since resetting a std::function while it is
        // executing would destroy the callable in use.
        if (listener->gate.Close()) listener->documentCallback = nullptr;
        impl->RemoveListener(listener);
    });
}

ListenerRegistration LoopbackDocumentDatabase::ListenCollection(std::string path,
                                                                CollectionCallback callback) {
    auto listener = _impl->AddListener(std::move(path), true, nullptr, std::move(callback));
    return ListenerRegistration([impl = _impl.get(), listener] {
        // As in ListenDocument, the gate closes first and the callback is dropped only when Close
        // allows it.
        if (listener->gate.Close()) listener->collectionCallback = nullptr;
        impl->RemoveListener(listener);
    });
}

// Posts to the collection path and takes the new document's id from the reply. An empty object is
// accepted as data; null, arrays and plain values are refused before a request is sent.
Task<std::string> LoopbackDocumentDatabase::AddDocument(std::string collectionPath, Json data) {
    constexpr std::string_view op = "AddDocument";
    return _impl->Submit<std::string>(op, [impl = _impl.get(), path = std::move(collectionPath),
                                           data = std::move(data), op] {
        if (!DocumentPath::IsCollection(path))
            throw Error(DatabaseErrorCode::InvalidArgument, op, "invalid collection path \"" + path + "\"");
        if (!data.is_object())
            throw Error(DatabaseErrorCode::InvalidArgument, op, "document data must be a JSON object");
        Json reply = impl->Exchange(op, "POST", path, data);
        if (!reply.contains("id") || !reply["id"].is_string())
            throw Error(DatabaseErrorCode::Unavailable, op, "the database answered without an id");
        return reply["id"].get<std::string>();
    });
}

// Unlike AddDocument, the caller names the document, and the reply's content is not used.
Task<void> LoopbackDocumentDatabase::SetDocument(std::string path, Json data) {
    constexpr std::string_view op = "SetDocument";
    return _impl->Submit<void>(op, [impl = _impl.get(), path = std::move(path), data = std::move(data), op] {
        if (!DocumentPath::IsDocument(path))
            throw Error(DatabaseErrorCode::InvalidArgument, op, "invalid document path \"" + path + "\"");
        if (!data.is_object())
            throw Error(DatabaseErrorCode::InvalidArgument, op, "document data must be a JSON object");
        impl->Exchange(op, "PUT", path, data);
    });
}

// Succeeds on any 200 reply that is a JSON object; what it says is not looked at.
Task<void> LoopbackDocumentDatabase::DeleteDocument(std::string path) {
    constexpr std::string_view op = "DeleteDocument";
    return _impl->Submit<void>(op, [impl = _impl.get(), path = std::move(path), op] {
        if (!DocumentPath::IsDocument(path))
            throw Error(DatabaseErrorCode::InvalidArgument, op, "invalid document path \"" + path + "\"");
        impl->Exchange(op, "DELETE", path, std::nullopt);
    });
}

// An empty job at the end of the queue. Listener starts and removals use the same queue, so they
// have run too, but snapshots come from the feed thread and may still be on their way.
Task<void> LoopbackDocumentDatabase::Flush() {
    return _impl->Submit<void>("Flush", [] {});
}

int LoopbackDocumentDatabase::FeedConnections() const { return _impl->FeedConnections(); }

}  // namespace vxc::platform::docdb
