#pragma once
// The cloud document database as the client uses it.
//
// Threads. Operations may be called from any thread (the game calls them on the main
// thread). Their tasks end on the main thread. Listener callbacks do NOT: they run on the
// database client's own thread, as a real client's do, so a callback must hand its
// snapshot to the main thread before it touches game state (MainThreadListener does that)
// and must never block on the main thread.
//
// Listeners. A listener first gets the current state (a snapshot of a missing document has
// `exists` false), then one snapshot per change, in the order of the changes; a write that
// leaves the data as it was delivers nothing. An error (not signed in, permission, bad
// path) is delivered once, with an empty snapshot, and ends the listener. Removal: see
// ListenerRegistration.h.
//
// Failures. A task faults with DatabaseError; a malformed path or data that is not a JSON
// object is InvalidArgument. Getting a document that does not exist is no failure: the
// snapshot says `exists` false. Deleting one is no failure either.
//
// Paths: see DocumentPath.h.

#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "engine/Task.h"
#include "platform/docdb/CollectionSnapshot.h"
#include "platform/docdb/DatabaseError.h"
#include "platform/docdb/DocumentSnapshot.h"
#include "platform/docdb/ListenerRegistration.h"

namespace vxc::platform::docdb {

// Called with a snapshot and no error, or with an empty snapshot and the error that ended
// the listener.
using DocumentCallback =
    std::function<void(const DocumentSnapshot& snapshot, const std::optional<DatabaseError>& error)>;
using CollectionCallback =
    std::function<void(const CollectionSnapshot& snapshot, const std::optional<DatabaseError>& error)>;

class DocumentDatabase {
public:
    virtual ~DocumentDatabase() = default;

    // Signs in with a custom token issued by the game server. Faults with InvalidToken when
    // the token is refused; a refused sign-in leaves the previous user signed in.
    virtual engine::Task<void> SignInWithCustomToken(std::string token) = 0;

    // Ends the signed-in session (a session the backend keeps across restarts too); the
    // operations that follow fail with NotSignedIn until the next sign-in.
    virtual engine::Task<void> SignOut() = 0;

    // Reads a document once.
    virtual engine::Task<DocumentSnapshot> GetDocument(std::string path) = 0;

    [[nodiscard]] virtual ListenerRegistration ListenDocument(std::string path,
                                                              DocumentCallback callback) = 0;
    [[nodiscard]] virtual ListenerRegistration ListenCollection(std::string path,
                                                                CollectionCallback callback) = 0;

    // Adds a document with a generated id to a collection; yields the id.
    virtual engine::Task<std::string> AddDocument(std::string collectionPath,
                                                  nlohmann::ordered_json data) = 0;

    // Creates or replaces the document.
    virtual engine::Task<void> SetDocument(std::string path, nlohmann::ordered_json data) = 0;

    // Deletes the document (not its sub-collections).
    virtual engine::Task<void> DeleteDocument(std::string path) = 0;
};

}  // namespace vxc::platform::docdb
