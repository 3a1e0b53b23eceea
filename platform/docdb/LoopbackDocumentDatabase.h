#pragma once
// The document database of the development server, reached over loopback HTTP (see
// devserver/DevServer.h for its routes).
//
// - One worker thread runs the operations in call order (FIFO); their tasks end on the main
//   thread. Listener callbacks come from the feed thread, never the main thread, as the
//   in-memory backend's do.
// - Every operation needs a signed-in user: before a sign-in succeeded, tasks fault and listeners
//   end with NotSignedIn. A refused custom token faults with InvalidToken and keeps the previous
//   user. The server's refusals map onto the codes: 403 PermissionDenied, 400 InvalidArgument,
//   401 NotSignedIn; no answer at all is Unavailable.
// - All listeners share one streaming connection (the feed). When it drops, the feed thread
//   reconnects after `reconnectDelay` and registers every live listener again; a snapshot equal to
//   the last one a listener got is not delivered again, so a reconnect shows only real changes.
// - Collection snapshots list documents ordered by id; changes are worked out against the
//   listener's previous snapshot.
// - The session is kept across restarts, as the cloud client's is: with KeepSessionIn, every
//   sign-in stores the session and the custom token it came from in the credential store, and
//   a database made later takes them up again. When the database refuses the session (a 401),
//   the backend signs in again with the kept custom token and tries once more; when that token
//   is refused too, the session ends: operations fault and live listeners end with NotSignedIn.
//   SignOut ends the session and removes it from the store.
// - Destruction: queued operations end with Unavailable, the feed closes, the threads are joined.
//   Never destroy the database from one of its callbacks.

#include <chrono>
#include <memory>
#include <string>

#include "platform/docdb/DocumentDatabase.h"

namespace vxc::platform::credentials {
class CredentialStore;
}

namespace vxc::platform::docdb {

struct LoopbackDocumentDatabaseOptions {
    // "http://127.0.0.1:<port>"
    std::string baseUrl;
    std::chrono::milliseconds reconnectDelay{200};
    std::chrono::seconds requestTimeout{10};
};

class LoopbackDocumentDatabase final : public DocumentDatabase {
public:
    explicit LoopbackDocumentDatabase(LoopbackDocumentDatabaseOptions options);
    ~LoopbackDocumentDatabase() override;
    LoopbackDocumentDatabase(const LoopbackDocumentDatabase&) = delete;
    LoopbackDocumentDatabase& operator=(const LoopbackDocumentDatabase&) = delete;

    // Where the session is kept in the credential store.
    static constexpr char SESSION_KEY[] = "LoopbackDocumentDatabase.Session";
    static constexpr char CUSTOM_TOKEN_KEY[] = "LoopbackDocumentDatabase.CustomToken";

    // Main thread. Keeps the session in `store` from now on; when no session is signed in yet,
    // takes up the one stored there. Null stops keeping it: detach the store before it goes.
    void KeepSessionIn(credentials::CredentialStore* store);

    engine::Task<void> SignInWithCustomToken(std::string token) override;
    // Removes the kept session from the store at once; the session itself ends in call order.
    engine::Task<void> SignOut() override;
    engine::Task<DocumentSnapshot> GetDocument(std::string path) override;
    [[nodiscard]] ListenerRegistration ListenDocument(std::string path, DocumentCallback callback) override;
    [[nodiscard]] ListenerRegistration ListenCollection(std::string path,
                                                        CollectionCallback callback) override;
    engine::Task<std::string> AddDocument(std::string collectionPath, nlohmann::ordered_json data) override;
    engine::Task<void> SetDocument(std::string path, nlohmann::ordered_json data) override;
    engine::Task<void> DeleteDocument(std::string path) override;

    // Ends once every operation queued before it has run.
    engine::Task<void> Flush();
    // How many times the feed has connected (for tests of the reconnect).
    int FeedConnections() const;

private:
    class Impl;
    std::unique_ptr<Impl> _impl;
};

}  // namespace vxc::platform::docdb
