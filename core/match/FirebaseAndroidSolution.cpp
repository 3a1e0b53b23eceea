/*
 * Links the game to the cloud document database: single reads, one document listener, one
 * reactions listener, and writes to reactions and the waitlist. Initialize must first take the
 * shared database from the process-wide slot, or the operations that need it throw. Received data
 * leaves as JSON text through OnDataReceived and OnReactionsUpdated. Bad arguments throw at the
 * call, while failures of the asynchronous work are caught, and most are logged.
 */
#include "core/match/FirebaseAndroidSolution.h"

#include <exception>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <utility>

#include "core/state/FirestoreData.h"
#include "core/state/LocalDataStorage.h"
#include "engine/Log.h"
#include "platform/docdb/DocumentPath.h"
#include "platform/json/JsonText.h"

namespace vxc {

namespace docdb = platform::docdb;
using Json = nlohmann::ordered_json;

namespace {

constexpr char TAG[] = "[FirebaseAndroidSolution] ";

// A function-local static is built on first use, so the slot is ready even for a caller that runs
// during static initialization.
std::shared_ptr<docdb::DocumentDatabase>& DefaultDatabaseSlot() {
    static std::shared_ptr<docdb::DocumentDatabase> database;
    return database;
}

// An id from outside (the server, the caller) must name one document, never a deeper path.
std::string DocumentPathOf(std::string_view collection, const std::string& id, const char* operation) {
    std::string path = std::string(collection) + "/" + id;
    // The slash test is needed besides the path check: an id "a/b/c" under a one-segment
    // collection makes four segments, which alternate collection and document just as a deeper
    // document's path does.
    if (id.find('/') != std::string::npos || !docdb::DocumentPath::IsDocument(path)) {
        throw std::invalid_argument(std::string(TAG) + operation +
                                    ": the document id is empty or not a single path segment");
    }
    return path;
}

// The reactions are a collection beneath the match's own document, so the result names a
// collection and suits AddDocument and ListenCollection.
std::string ReactionsPathOf(const std::string& matchUid, const char* operation) {
    return DocumentPathOf(FirebaseAndroidSolution::COLLECTION_REACTIONS, matchUid, operation) + "/" +
           FirebaseAndroidSolution::COLLECTION_REACTION_ITEMS;
}

void LogFailure(const char* operation, const std::string& detail) {
    engine::Debug::LogWarning(std::string(TAG) + operation + ": " + detail);
}

std::shared_ptr<FirestoreData> CurrentFirestoreData() {
    if (!LocalDataStorage::Exist()) return nullptr;
    LocalDataStorage* storage = LocalDataStorage::Instance();
    return storage ? storage->FirestoreData : nullptr;
}

// Waits for a task whose outcome nobody reads, so that its fault is not reported as unobserved.
template <class T>
engine::Task<void> Forget(engine::Task<T> task, const char* operation) {
    // The task is a by-value parameter, so the coroutine frame owns it while the caller moves on.
    // A null operation drops the failure without a log line.
    try {
        co_await task;
    } catch (const std::exception& error) {
        if (operation) LogFailure(operation, error.what());
    }
}

}  // namespace

void FirebaseAndroidSolution::SetDefaultDatabase(std::shared_ptr<docdb::DocumentDatabase> database) {
    // Objects that ran Initialize earlier keep the database they copied then; only a later
    // Initialize picks up this one.
    DefaultDatabaseSlot() = std::move(database);
}

const std::shared_ptr<docdb::DocumentDatabase>& FirebaseAndroidSolution::DefaultDatabase() {
    return DefaultDatabaseSlot();
}

void FirebaseAndroidSolution::SignOutOfDefaultDatabase() {
    if (const auto& db = DefaultDatabase()) (void)Forget(db->SignOut(), "SignOut");
}

void FirebaseAndroidSolution::Initialize() { _db = DefaultDatabase(); }

docdb::DocumentDatabase& FirebaseAndroidSolution::Database(const char* operation) const {
    if (!_db) {
        throw docdb::DatabaseError(docdb::DatabaseErrorCode::Unavailable,
                                   std::string(TAG) + operation + ": the cloud database is not available");
    }
    return *_db;
}

void FirebaseAndroidSolution::AuthenticateWithFirebase(const std::string& firebaseToken) {
    // The outcome is not read: a refused sign-in shows in the reads and listeners that follow.
    (void)Forget(Database("AuthenticateWithFirebase").SignInWithCustomToken(firebaseToken), nullptr);
}

void FirebaseAndroidSolution::GetData(const std::string& collection, const std::string& documentId) {
    // Called only for its check: without a database this throws before the path is built or a read
    // begins.
    Database("GetData");
    std::string path = DocumentPathOf(collection, documentId, "GetData");
    (void)ReadMatchOnce(_db, std::move(path), CurrentFirestoreData());
}

// Database and path are taken by value because the coroutine can outlast the caller's locals. The
// state is held weakly, so a waiting read does not keep it alive.
engine::Task<void> FirebaseAndroidSolution::ReadMatchOnce(std::shared_ptr<docdb::DocumentDatabase> db,
                                                          std::string path,
                                                          std::weak_ptr<FirestoreData> askedFor) {
    docdb::DocumentSnapshot snapshot;
    try {
        // The code after the wait calls a member of this object, hence the tie to its lifetime.
        snapshot = co_await db->GetDocument(path).BoundTo(Lifetime());
    } catch (const std::exception& error) {
        LogFailure("GetData", error.what());
        co_return;
    }
    // After a sign-out the read belongs to a state that is gone.
    if (askedFor.lock() != CurrentFirestoreData()) co_return;
    // A missing document is not a failure: nothing is logged and OnDataReceived is not called.
    if (!snapshot.exists) co_return;
    OnDataReceived(platform::json::Dump(snapshot.data));
}

void FirebaseAndroidSolution::StartListening(const std::string& collection, const std::string& documentId) {
    docdb::DocumentDatabase& db = Database("StartListening");
    std::string path = DocumentPathOf(collection, documentId, "StartListening");
    // Runs after both checks, so a bad id or an absent database throws and leaves the current
    // listener in place. Past them, the old listener goes before the new one is registered.
    _listener.Remove();
    _listener = docdb::MainThreadListener::ListenDocument(
        db, std::move(path),
        [this](const docdb::DocumentSnapshot& snapshot, const std::optional<docdb::DatabaseError>& error) {
            if (error) {
                LogFailure("StartListening", error->what());
                return;
            }
            // A deleted document triggers no call, so the receiver keeps whatever it was last
            // given.
            if (snapshot.exists) OnDataReceived(platform::json::Dump(snapshot.data));
        });
}

void FirebaseAndroidSolution::StopListening() { _listener.Remove(); }

void FirebaseAndroidSolution::AddReaction(const std::string& documentId, const std::string& jsonData) {
    docdb::DocumentDatabase& db = Database("AddReaction");
    std::string path = ReactionsPathOf(documentId, "AddReaction");
    auto fields = platform::json::Parse(jsonData);
    // Arrays, plain values and unparsable text are refused here, before anything is sent, because
    // a document consists of named fields.
    if (!fields.HasValue() || !fields->is_object()) {
        throw std::invalid_argument(std::string(TAG) + "AddReaction: jsonData is not a JSON object");
    }
    (void)Forget(db.AddDocument(std::move(path), std::move(*fields)), "AddReaction");
}

void FirebaseAndroidSolution::SubscribeToReactions(const std::string& matchUid) {
    docdb::DocumentDatabase& db = Database("SubscribeToReactions");
    std::string path = ReactionsPathOf(matchUid, "SubscribeToReactions");
    // As in StartListening, the checks come first, so a rejected match id does not end the running
    // subscription.
    _reactionsListener.Remove();
    _reactionsListener = docdb::MainThreadListener::ListenCollection(
        db, std::move(path),
        [this](const docdb::CollectionSnapshot& snapshot, const std::optional<docdb::DatabaseError>& error) {
            if (error) {
                LogFailure("SubscribeToReactions", error->what());
                return;
            }
            // Every update carries the full list, not a difference. A document "r1" holding
            // {"x":1} gives [{"x":1,"id":"r1"}], and an empty collection gives [].
            Json reactions = Json::array();
            for (const auto& document : snapshot.documents) {
                Json fields = document.data;
                // Replaces any "id" field the document itself holds, so the receiver gets the
                // document's own id.
                fields["id"] = document.id;
                reactions.push_back(std::move(fields));
            }
            OnReactionsUpdated(platform::json::Dump(reactions));
        });
}

void FirebaseAndroidSolution::UnsubscribeReactions() { _reactionsListener.Remove(); }

void FirebaseAndroidSolution::UnsubscribeWaitlist(const std::string& userUid) {
    Database("UnsubscribeWaitlist");
    // An empty id means nothing to delete, and returning here avoids the exception DocumentPathOf
    // would throw. The database check comes earlier, so it applies to an empty id too.
    if (userUid.empty()) return;
    (void)DeleteWaitlistEntry(_db, DocumentPathOf(COLLECTION_WAITLIST, userUid, "UnsubscribeWaitlist"));
}

// Works only on its arguments, and its shared pointer keeps the database alive through both waits.
engine::Task<void> FirebaseAndroidSolution::DeleteWaitlistEntry(std::shared_ptr<docdb::DocumentDatabase> db,
                                                                std::string path) {
    try {
        docdb::DocumentSnapshot entry = co_await db->GetDocument(path);
        // An absent entry ends the work without a delete request.
        if (!entry.exists) co_return;
        co_await db->DeleteDocument(path);
    } catch (const std::exception& error) {
        LogFailure("UnsubscribeWaitlist", error.what());
    }
}

void FirebaseAndroidSolution::OnApplicationQuit() {
    StopListening();
    UnsubscribeReactions();
}

// Both listener callbacks capture this object, so they must be removed before it goes away.
void FirebaseAndroidSolution::OnDestroy() {
    StopListening();
    UnsubscribeReactions();
}

}  // namespace vxc
