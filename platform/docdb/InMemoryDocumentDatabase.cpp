/*
 * Keeps JSON documents in a sorted map and serves reads, writes and listeners from one worker
 * thread. The public methods queue jobs that hold the Worker by raw pointer; path, data and
 * sign-in checks run inside the job, so a failed check reaches the caller as a faulted task or a
 * listener error. Changes go through Write, which stores the data and then notifies document and
 * collection listeners within the same job. Documents, tokens, the user and the listener tables
 * are used by jobs alone and need no lock; the job queue and the listener gates are what threads
 * share.
 */
#include "platform/docdb/InMemoryDocumentDatabase.h"

#include <exception>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <thread>
#include <utility>
#include <vector>

#include "platform/docdb/DocumentPath.h"
#include "platform/docdb/JobQueue.h"
#include "platform/docdb/ListenerGate.h"

namespace vxc::platform::docdb {
namespace {

using engine::Task;
using Json = nlohmann::ordered_json;

constexpr const char* CLASS_NAME = "InMemoryDocumentDatabase";
constexpr std::size_t GENERATED_ID_LENGTH = 20;
constexpr std::string_view ID_ALPHABET = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

// Gives messages one shape, for example "[InMemoryDocumentDatabase] GetDocument: not signed in".
DatabaseError Error(DatabaseErrorCode code, std::string_view operation, const std::string& what) {
    return DatabaseError(code, "[" + std::string(CLASS_NAME) + "] " + std::string(operation) + ": " + what);
}

void RequireDocumentPath(std::string_view operation, const std::string& path) {
    if (!DocumentPath::IsDocument(path)) {
        throw Error(DatabaseErrorCode::InvalidArgument, operation, "invalid document path \"" + path + "\"");
    }
}

void RequireCollectionPath(std::string_view operation, const std::string& path) {
    if (!DocumentPath::IsCollection(path)) {
        throw Error(DatabaseErrorCode::InvalidArgument, operation,
                    "invalid collection path \"" + path + "\"");
    }
}

void RequireObject(std::string_view operation, const Json& data) {
    if (!data.is_object()) {
        throw Error(DatabaseErrorCode::InvalidArgument, operation, "document data must be a JSON object");
    }
}

// Shared by the registration, the queued start job and the listener table, so it outlives
// whichever lets go first. The gate guards `callback`: the worker calls it between Enter and
// Leave, and a remover may clear it only after Close returned true.
template <class Callback>
struct Listener {
    ListenerGate gate;
    Callback callback;
};

using DocumentListener = Listener<DocumentCallback>;
using CollectionListener = Listener<CollectionCallback>;

// Runs the callback unless the listener was removed; a throwing callback is logged and
// does not stop the worker.
template <class Callback, class Snapshot>
void Deliver(Listener<Callback>& listener, const Snapshot& snapshot,
             const std::optional<DatabaseError>& error) {
    listener.gate.Deliver(CLASS_NAME, [&] { listener.callback(snapshot, error); });
}

template <class Callback>
ListenerRegistration RegistrationOf(const std::shared_ptr<Listener<Callback>>& listener) {
    // The lambda holds a shared_ptr and nothing of the Worker, so running it does not touch the
    // database. The table entry stays behind until ListenersAt next looks at that path.
    return ListenerRegistration([listener] {
        // Drop the caller's callback here, on the remover's thread, unless it is the one
        // running (it is removing itself).
        if (listener->gate.Close()) listener->callback = nullptr;
    });
}

}  // namespace

class InMemoryDocumentDatabase::Worker {
public:
    using Job = JobQueue::Job;

    // The thread starts in the last initializer and may run jobs at once, so a new member that
    // jobs use must be declared before `_thread`.
    explicit Worker(InMemoryDocumentDatabaseOptions options)
        : _options(options), _random(std::random_device{}()), _thread([this] { _jobs.Run(); }) {}

    ~Worker() {
        // Stop must come before join: Run returns only after it was told to stop. The jobs still
        // queued run during the join, while the maps they use are still alive.
        _jobs.Stop();
        _thread.join();
    }

    void Enqueue(Job job) { _jobs.Enqueue(std::move(job)); }

    // The queued job keeps `operation` as a view, not a copy, so pass a string literal or
    // something else that outlives the job.
    template <class T, class Body>
    Task<T> Submit(std::string_view operation, Body body) {
        return _jobs.Submit<T>(operation, std::move(body));
    }

    // --- Everything below runs on the worker thread only. ---

    void AcceptToken(std::string token, std::string userId) { _tokens[std::move(token)] = std::move(userId); }

    void SignIn(const std::string& token) {
        constexpr std::string_view op = "SignInWithCustomToken";
        // The token itself never appears in a message.
        if (token.empty()) throw Error(DatabaseErrorCode::InvalidToken, op, "custom token is empty");
        auto found = _tokens.find(token);
        if (found == _tokens.end())
            throw Error(DatabaseErrorCode::InvalidToken, op, "custom token was refused");
        _userId = found->second;
    }

    void SignOut() { _userId.reset(); }

    // Called inside a job, so it sees the user as of that job's turn: a read queued right after a
    // sign-in finds the user already set.
    void RequireUser(std::string_view operation) const {
        if (_options.requireSignIn && !_userId)
            throw Error(DatabaseErrorCode::NotSignedIn, operation, "not signed in");
    }

    // A missing document is no error here: the snapshot then keeps its defaults, `exists` false
    // and an empty object, but still carries id and path. The data is copied, so later writes do
    // not alter a snapshot.
    DocumentSnapshot SnapshotOf(const std::string& path) const {
        DocumentSnapshot snapshot;
        snapshot.id = DocumentPath::Id(path);
        snapshot.path = path;
        auto found = _documents.find(path);
        if (found != _documents.end()) {
            snapshot.exists = true;
            snapshot.data = found->second;
        }
        return snapshot;
    }

    std::vector<DocumentSnapshot> DocumentsOf(const std::string& collectionPath) const {
        std::vector<DocumentSnapshot> documents;
        // The trailing slash keeps neighbours out: the prefix "matches/" does not match
        // "matches2/m1".
        const std::string prefix = collectionPath + "/";
        // Keys with the same prefix are adjacent in the sorted map, so the scan starts at the
        // first one and may stop at the first key without it. With "matches/m1",
        // "matches/m1/items/r7" and "matches/m2" stored, "matches" yields m1 and m2.
        for (auto it = _documents.lower_bound(prefix); it != _documents.end(); ++it) {
            const std::string& path = it->first;
            if (path.compare(0, prefix.size(), prefix) != 0) break;
            // Documents of sub-collections share the prefix but have more segments.
            if (path.find('/', prefix.size()) != std::string::npos) continue;
            documents.push_back(SnapshotOf(path));
        }
        return documents;
    }

    // Stores `after` (nothing: deletes) and tells the listeners when the data changed.
    void Write(const std::string& path, std::optional<Json> after) {
        // Taken before the map changes, because a removal has to report the content that is about
        // to go.
        std::optional<DocumentSnapshot> before;
        auto found = _documents.find(path);
        if (found != _documents.end()) before = SnapshotOf(path);
        // Deleting a missing document ends here. Past this line a missing `after` implies that
        // `before` is set and `found` is a real entry, which the erase and the Removed change
        // below depend on.
        if (!before && !after) return;
        if (before && after && before->data == *after) return;

        if (after) {
            _documents[path] = std::move(*after);
        } else {
            _documents.erase(found);
        }

        // Read back after the store, so listeners see the new state; `exists` is false here only
        // after a delete.
        DocumentSnapshot current = SnapshotOf(path);
        DocumentChange change;
        if (!current.exists) {
            change = {DocumentChangeType::Removed, std::move(*before)};
        } else {
            // The first write to "matches/m1" finds no `before` and gives Added; a later one with
            // other data gives Modified.
            change = {before ? DocumentChangeType::Modified : DocumentChangeType::Added, current};
        }
        // Listeners of the document hear of the change before those of its collection. Callbacks
        // run right here on the worker; a database call made by one is only queued, so the data
        // cannot change between the two notifications.
        NotifyDocument(path, current);
        NotifyCollection(DocumentPath::Parent(path), change);
    }

    // Merges one level deep: {"a":1,"b":2} updated with {"b":3} becomes {"a":1,"b":3}. A nested
    // object is replaced whole, and a null value is stored as null rather than removing its field.
    // Going through Write means an update that changes nothing stays silent, while empty fields
    // for a missing document still create an empty one.
    void Update(const std::string& path, const Json& fields) {
        auto found = _documents.find(path);
        Json merged = found != _documents.end() ? found->second : Json::object();
        for (const auto& [key, value] : fields.items()) merged[key] = value;
        Write(path, std::move(merged));
    }

    std::string NewId(const std::string& collectionPath) {
        // Both bounds are inclusive, hence the - 1: 62 characters give indexes 0 to 61.
        std::uniform_int_distribution<std::size_t> pick(0, ID_ALPHABET.size() - 1);
        while (true) {
            std::string id;
            for (std::size_t i = 0; i < GENERATED_ID_LENGTH; ++i) id += ID_ALPHABET[pick(_random)];
            // A taken id is drawn again. A free one stays free until the caller's Write, since
            // both happen in one job.
            if (!_documents.count(collectionPath + "/" + id)) return id;
        }
    }

    // No task stands behind a listener, so failures are handed to its callback instead of thrown.
    // Closing is tested first, then the path, then the user; the first that applies is the one
    // error delivered.
    void StartDocumentListener(const std::string& path, const std::shared_ptr<DocumentListener>& listener,
                               bool closing) {
        constexpr std::string_view op = "ListenDocument";
        std::optional<DatabaseError> error;
        if (closing) {
            error = _jobs.Closed(op);
        } else if (!DocumentPath::IsDocument(path)) {
            error = Error(DatabaseErrorCode::InvalidArgument, op, "invalid document path \"" + path + "\"");
        } else if (_options.requireSignIn && !_userId) {
            error = Error(DatabaseErrorCode::NotSignedIn, op, "not signed in");
        }
        // Returning before the emplace is what ends the listener: it never enters the table, so no
        // later write reaches it.
        if (error) {
            Deliver(*listener, DocumentSnapshot{}, error);
            return;
        }
        // The registration may have been removed while this job waited in the queue. The gate
        // would block the callback anyway; returning avoids a dead table entry.
        if (listener->gate.IsClosed()) return;
        // No write can slip in between registering and the first snapshot, as both belong to one
        // job; the listener neither misses a change nor gets one before its starting state.
        _documentListeners.emplace(path, listener);
        Deliver(*listener, SnapshotOf(path), std::nullopt);
    }

    // Follows the same steps as StartDocumentListener, but the first snapshot also needs a change
    // list.
    void StartCollectionListener(const std::string& path, const std::shared_ptr<CollectionListener>& listener,
                                 bool closing) {
        constexpr std::string_view op = "ListenCollection";
        std::optional<DatabaseError> error;
        if (closing) {
            error = _jobs.Closed(op);
        } else if (!DocumentPath::IsCollection(path)) {
            error = Error(DatabaseErrorCode::InvalidArgument, op, "invalid collection path \"" + path + "\"");
        } else if (_options.requireSignIn && !_userId) {
            error = Error(DatabaseErrorCode::NotSignedIn, op, "not signed in");
        }
        if (error) {
            Deliver(*listener, CollectionSnapshot{}, error);
            return;
        }
        if (listener->gate.IsClosed()) return;
        _collectionListeners.emplace(path, listener);
        CollectionSnapshot snapshot{path, DocumentsOf(path), {}};
        // The starting state is told as changes from nothing: two documents give two Added
        // entries. An empty collection still delivers a snapshot, with both lists empty.
        for (const auto& document : snapshot.documents) {
            snapshot.changes.push_back({DocumentChangeType::Added, document});
        }
        Deliver(*listener, snapshot, std::nullopt);
    }

private:
    void NotifyDocument(const std::string& path, const DocumentSnapshot& snapshot) {
        for (const auto& listener : ListenersAt(_documentListeners, path))
            Deliver(*listener, snapshot, std::nullopt);
    }

    void NotifyCollection(const std::string& collectionPath, const DocumentChange& change) {
        auto listeners = ListenersAt(_collectionListeners, collectionPath);
        // Spares the scan and copy of the whole collection when nobody listens to it.
        if (listeners.empty()) return;
        // Carries the full list after the write plus the single change that led to it.
        CollectionSnapshot snapshot{collectionPath, DocumentsOf(collectionPath), {change}};
        for (const auto& listener : listeners) Deliver(*listener, snapshot, std::nullopt);
    }

    // The live listeners at `path`, in registration order; removed ones are dropped. A copy,
    // so a callback may register or remove listeners while they are notified.
    template <class L>
    static std::vector<std::shared_ptr<L>> ListenersAt(std::multimap<std::string, std::shared_ptr<L>>& table,
                                                       const std::string& path) {
        std::vector<std::shared_ptr<L>> live;
        // A multimap keeps equal keys in insertion order, which gives the registration order.
        auto [first, last] = table.equal_range(path);
        for (auto it = first; it != last;) {
            if (it->second->gate.IsClosed()) {
                // erase returns the next entry and leaves other iterators valid, `last` included,
                // so the loop can go on.
                it = table.erase(it);
            } else {
                // The copied shared_ptr keeps the listener alive during the notification. If an
                // earlier callback removes it meanwhile, its closed gate makes Deliver skip it.
                live.push_back(it->second);
                ++it;
            }
        }
        return live;
    }

    const InMemoryDocumentDatabaseOptions _options;

    JobQueue _jobs{CLASS_NAME};

    // Owned by the worker thread.
    std::map<std::string, Json> _documents;
    // Custom token to the user id it signs in.
    std::map<std::string, std::string> _tokens;
    // Empty while nobody is signed in.
    std::optional<std::string> _userId;
    // Keyed by path; several listeners may share one.
    std::multimap<std::string, std::shared_ptr<DocumentListener>> _documentListeners;
    std::multimap<std::string, std::shared_ptr<CollectionListener>> _collectionListeners;
    std::mt19937_64 _random;

    std::thread _thread;  // last: starts once everything above exists
};

InMemoryDocumentDatabase::InMemoryDocumentDatabase(InMemoryDocumentDatabaseOptions options)
    : _worker(std::make_unique<Worker>(options)) {}

// Defaulted here rather than in the header because unique_ptr needs the complete Worker type to
// delete it.
InMemoryDocumentDatabase::~InMemoryDocumentDatabase() = default;

// Returns no task, yet a sign-in called afterwards finds the token because both pass through the
// same queue. If the database is closing, the token is dropped.
void InMemoryDocumentDatabase::AcceptCustomToken(std::string token, std::string userId) {
    _worker->Enqueue(
        [worker = _worker.get(), token = std::move(token), userId = std::move(userId)](bool closing) mutable {
            if (!closing) worker->AcceptToken(std::move(token), std::move(userId));
        });
}

Task<void> InMemoryDocumentDatabase::SignInWithCustomToken(std::string token) {
    return _worker->Submit<void>("SignInWithCustomToken", [worker = _worker.get(), token = std::move(token)] {
        worker->SignIn(token);
    });
}

Task<void> InMemoryDocumentDatabase::SignOut() {
    return _worker->Submit<void>("SignOut", [worker = _worker.get()] { worker->SignOut(); });
}

Task<DocumentSnapshot> InMemoryDocumentDatabase::GetDocument(std::string path) {
    constexpr std::string_view op = "GetDocument";
    // The path is checked before the user, so a malformed path gives InvalidArgument even when
    // nobody is signed in.
    return _worker->Submit<DocumentSnapshot>(op, [worker = _worker.get(), path = std::move(path), op] {
        RequireDocumentPath(op, path);
        worker->RequireUser(op);
        return worker->SnapshotOf(path);
    });
}

// Returns before the listener has started; the first snapshot or the error comes later from the
// worker. Removing the registration before then means the callback is never called.
ListenerRegistration InMemoryDocumentDatabase::ListenDocument(std::string path, DocumentCallback callback) {
    auto listener = std::make_shared<DocumentListener>();
    listener->callback = std::move(callback);
    _worker->Enqueue([worker = _worker.get(), path = std::move(path), listener](bool closing) {
        worker->StartDocumentListener(path, listener, closing);
    });
    return RegistrationOf(listener);
}

ListenerRegistration InMemoryDocumentDatabase::ListenCollection(std::string path,
                                                                CollectionCallback callback) {
    auto listener = std::make_shared<CollectionListener>();
    listener->callback = std::move(callback);
    _worker->Enqueue([worker = _worker.get(), path = std::move(path), listener](bool closing) {
        worker->StartCollectionListener(path, listener, closing);
    });
    return RegistrationOf(listener);
}

Task<std::string> InMemoryDocumentDatabase::AddDocument(std::string collectionPath, Json data) {
    constexpr std::string_view op = "AddDocument";
    return _worker->Submit<std::string>(
        op, [worker = _worker.get(), path = std::move(collectionPath), data = std::move(data), op]() mutable {
            RequireCollectionPath(op, path);
            RequireObject(op, data);
            worker->RequireUser(op);
            std::string id = worker->NewId(path);
            // A collection path has an odd number of segments, so one more makes a document path:
            // "matches" becomes "matches/" plus the id. The id is new, so listeners see Added.
            worker->Write(path + "/" + id, std::move(data));
            return id;
        });
}

Task<void> InMemoryDocumentDatabase::SetDocument(std::string path, Json data) {
    constexpr std::string_view op = "SetDocument";
    return _worker->Submit<void>(
        op, [worker = _worker.get(), path = std::move(path), data = std::move(data), op]() mutable {
            RequireDocumentPath(op, path);
            RequireObject(op, data);
            worker->RequireUser(op);
            worker->Write(path, std::move(data));
        });
}

Task<void> InMemoryDocumentDatabase::DeleteDocument(std::string path) {
    constexpr std::string_view op = "DeleteDocument";
    return _worker->Submit<void>(op, [worker = _worker.get(), path = std::move(path), op] {
        RequireDocumentPath(op, path);
        worker->RequireUser(op);
        // nullopt tells Write to delete; an empty object would store an empty document instead.
        worker->Write(path, std::nullopt);
    });
}

Task<void> InMemoryDocumentDatabase::ServerSetDocument(std::string path, Json data) {
    constexpr std::string_view op = "ServerSetDocument";
    return _worker->Submit<void>(
        op, [worker = _worker.get(), path = std::move(path), data = std::move(data), op]() mutable {
            RequireDocumentPath(op, path);
            RequireObject(op, data);
            // Leaves out RequireUser, the one difference from SetDocument.
            worker->Write(path, std::move(data));
        });
}

Task<void> InMemoryDocumentDatabase::ServerUpdateDocument(std::string path, Json fields) {
    constexpr std::string_view op = "ServerUpdateDocument";
    return _worker->Submit<void>(
        op, [worker = _worker.get(), path = std::move(path), fields = std::move(fields), op] {
            RequireDocumentPath(op, path);
            RequireObject(op, fields);
            worker->Update(path, fields);
        });
}

Task<void> InMemoryDocumentDatabase::ServerDeleteDocument(std::string path) {
    constexpr std::string_view op = "ServerDeleteDocument";
    return _worker->Submit<void>(op, [worker = _worker.get(), path = std::move(path), op] {
        RequireDocumentPath(op, path);
        worker->Write(path, std::nullopt);
    });
}

Task<void> InMemoryDocumentDatabase::Flush() {
    // An empty body is enough: the queue is FIFO and callbacks run inside their jobs.
    return _worker->Submit<void>("Flush", [] {});
}

}  // namespace vxc::platform::docdb
