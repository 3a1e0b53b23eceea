#pragma once
// FirebaseAndroidSolution: the FirebaseSolution of phone builds, over the process-wide
// document database (platform/docdb). The app sets that database with SetDefaultDatabase
// before the scene with FirestoreManager starts; tests set an InMemoryDocumentDatabase.
//
// - Initialize takes the default database; without one the database counts as unavailable,
//   `_db` stays absent, and every later operation throws platform::docdb::DatabaseError
//   (Unavailable) at its call. Nothing retries.
// - Snapshots come on the database's thread and are handed to the main thread
//   (MainThreadListener); a listener removed or replaced delivers nothing more, not even what
//   was already queued. At most one document listener and one reactions listener exist.
// - GetData and UnsubscribeWaitlist are one-shot reads; a failed read or a missing document
//   does nothing, and so does a read that ends after sign-out (the state it was asked for is
//   gone) or after this component was destroyed. Failures are logged as warnings naming the
//   operation and the path, never data or tokens. Sign-in, add and delete outcomes are not
//   read.
// - At quit and at destruction both listeners are stopped.
// Main thread only.

#include <memory>
#include <string>

#include "core/match/FirebaseSolution.h"
#include "engine/Task.h"
#include "platform/docdb/DocumentDatabase.h"
#include "platform/docdb/MainThreadListener.h"

namespace vxc {

class FirestoreData;

class FirebaseAndroidSolution final : public FirebaseSolution {
public:
    static constexpr char COLLECTION_WAITLIST[] = "waitlist";
    static constexpr char COLLECTION_REACTIONS[] = "reactions";
    static constexpr char COLLECTION_REACTION_ITEMS[] = "items";

    // The one database of the application; null clears it.
    static void SetDefaultDatabase(std::shared_ptr<platform::docdb::DocumentDatabase> database);
    static const std::shared_ptr<platform::docdb::DocumentDatabase>& DefaultDatabase();
    // Sign-out: the database's session ends with the account's (its outcome is not read).
    static void SignOutOfDefaultDatabase();

    void Initialize() override;
    void AuthenticateWithFirebase(const std::string& firebaseToken) override;
    void GetData(const std::string& collection, const std::string& documentId) override;
    void StartListening(const std::string& collection, const std::string& documentId) override;
    void StopListening() override;
    void AddReaction(const std::string& documentId, const std::string& jsonData) override;
    void SubscribeToReactions(const std::string& matchUid) override;
    void UnsubscribeReactions() override;
    // An empty id names no entry: nothing is read.
    void UnsubscribeWaitlist(const std::string& userUid) override;

    bool IsListening() const { return _listener.IsActive(); }
    bool IsListeningToReactions() const { return _reactionsListener.IsActive(); }

protected:
    void OnApplicationQuit() override;
    void OnDestroy() override;

private:
    platform::docdb::DocumentDatabase& Database(const char* operation) const;
    engine::Task<void> ReadMatchOnce(std::shared_ptr<platform::docdb::DocumentDatabase> db, std::string path,
                                     std::weak_ptr<FirestoreData> askedFor);
    static engine::Task<void> DeleteWaitlistEntry(std::shared_ptr<platform::docdb::DocumentDatabase> db,
                                                  std::string path);

    std::shared_ptr<platform::docdb::DocumentDatabase> _db;
    platform::docdb::MainThreadListener _listener;
    platform::docdb::MainThreadListener _reactionsListener;
};

}  // namespace vxc
