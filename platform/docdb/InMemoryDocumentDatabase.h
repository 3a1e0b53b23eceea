#pragma once
// The document database kept in memory, for tests (and for the demo until a networked
// backend exists).
//
// - One worker thread runs every operation in call order (FIFO) and delivers every
//   listener callback, so callbacks come from a thread that is not the main thread, as a
//   real client's do; tasks end on the main thread through the main-thread queue. A write
//   delivers its snapshots before its task ends.
// - Sign-in: AcceptCustomToken names the tokens that SignInWithCustomToken accepts. With
//   `requireSignIn` every operation of the DocumentDatabase interface fails with
//   NotSignedIn until a sign-in succeeded; without it (the default) nothing needs one.
// - The Server... writes act as the game server does: never refused for want of a user,
//   and queued in order with everything else.
// - Collection snapshots list documents ordered by id. Generated ids are 20 letters and
//   digits.
// - Destruction: the operation running finishes; the queued ones end with Unavailable
//   (a task faults, a listener not yet started gets the error); then the worker is joined.
//   Never destroy the database from one of its callbacks.

#include <memory>
#include <string>

#include "platform/docdb/DocumentDatabase.h"

namespace vxc::platform::docdb {

struct InMemoryDocumentDatabaseOptions {
    bool requireSignIn = false;
};

class InMemoryDocumentDatabase final : public DocumentDatabase {
public:
    explicit InMemoryDocumentDatabase(InMemoryDocumentDatabaseOptions options = {});
    ~InMemoryDocumentDatabase() override;
    InMemoryDocumentDatabase(const InMemoryDocumentDatabase&) = delete;
    InMemoryDocumentDatabase& operator=(const InMemoryDocumentDatabase&) = delete;

    // A custom token that sign-in accepts, and the user it signs in.
    void AcceptCustomToken(std::string token, std::string userId);

    engine::Task<void> SignInWithCustomToken(std::string token) override;
    engine::Task<void> SignOut() override;
    engine::Task<DocumentSnapshot> GetDocument(std::string path) override;
    [[nodiscard]] ListenerRegistration ListenDocument(std::string path, DocumentCallback callback) override;
    [[nodiscard]] ListenerRegistration ListenCollection(std::string path,
                                                        CollectionCallback callback) override;
    engine::Task<std::string> AddDocument(std::string collectionPath, nlohmann::ordered_json data) override;
    engine::Task<void> SetDocument(std::string path, nlohmann::ordered_json data) override;
    engine::Task<void> DeleteDocument(std::string path) override;

    // Writes of the game server. ServerUpdateDocument replaces the top-level fields it is
    // given and keeps the others, creating the document when it is missing.
    engine::Task<void> ServerSetDocument(std::string path, nlohmann::ordered_json data);
    engine::Task<void> ServerUpdateDocument(std::string path, nlohmann::ordered_json fields);
    engine::Task<void> ServerDeleteDocument(std::string path);

    // Ends once every operation queued before it has run and delivered its callbacks.
    engine::Task<void> Flush();

private:
    class Worker;
    std::unique_ptr<Worker> _worker;
};

}  // namespace vxc::platform::docdb
