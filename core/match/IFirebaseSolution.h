#pragma once
// The cloud-document operations the client uses. Every operation runs on the main thread and
// returns at once; results arrive later through the client state (FirestoreData) and its
// DataEvents. Paths: the match document "<collection>/<document id>", the reactions of a match
// "reactions/<match uid>/items", the player's waiting-list entry "waitlist/<user uid>".

#include <string>

namespace vxc {

class IFirebaseSolution {
public:
    virtual ~IFirebaseSolution() = default;

    // Signs in with the custom token the game server issued at login; the outcome is not read.
    virtual void AuthenticateWithFirebase(const std::string& firebaseToken) = 0;
    // Reads the document once; when it exists, it becomes the live match.
    virtual void GetData(const std::string& collection, const std::string& documentId) = 0;
    // Follows the document (replacing the listener already registered): every snapshot of an
    // existing document becomes the live match.
    virtual void StartListening(const std::string& collection, const std::string& documentId) = 0;
    virtual void StopListening() = 0;
    // Adds the JSON object text as a new document of the match's reactions collection.
    virtual void AddReaction(const std::string& documentId, const std::string& jsonData) = 0;
    // Follows the match's reactions collection (replacing the listener already registered).
    virtual void SubscribeToReactions(const std::string& matchUid) = 0;
    virtual void UnsubscribeReactions() = 0;
    // Removes the player's waiting-list entry when it exists (a one-shot removal, no listener).
    virtual void UnsubscribeWaitlist(const std::string& userUid) = 0;
};

}  // namespace vxc
