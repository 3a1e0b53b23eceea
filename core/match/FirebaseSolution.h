#pragma once
// FirebaseSolution: the scene component that wraps the cloud-database client, and the
// conversion of its snapshots into the client state. Implementations hand every snapshot to
// the main thread before calling OnDataReceived or OnReactionsUpdated.
//
// - OnDataReceived(jsonData): the fields of a match document as one JSON object. Does nothing
//   without a LocalDataStorage or its FirestoreData. Otherwise reads a new MatchData and calls
//   SetMatchData on the live record with the live record's own two aliens, so the aliens the
//   client fetched survive every snapshot. A text that cannot be read as a match is logged as
//   a warning and dropped; the live record keeps its content.
// - OnReactionsUpdated(reactionsJson): the reaction documents as one JSON array, each with its
//   document id under "id". Reads the list (null reads as an empty one), marks as NewReaction
//   each reaction whose Id the stored list lacks, stores it in FirestoreData.ReactionData
//   (which raises OnReactionDataChanged). An unreadable text is logged and dropped; so is
//   each document of the list that does not read, the others are kept.
// - OnUnsubscribeWaitlistError raises OnWaitlistError; nothing calls it yet.
// Main thread only.

#include <string>

#include "core/match/IFirebaseSolution.h"
#include "engine/Component.h"
#include "engine/Event.h"

namespace vxc {

class FirebaseSolution : public engine::Component, public IFirebaseSolution {
public:
    // Takes the database handle when the database is available.
    virtual void Initialize() = 0;

    void OnDataReceived(const std::string& jsonData);
    void OnReactionsUpdated(const std::string& reactionsJson);
    void OnUnsubscribeWaitlistError();

    engine::Event<> OnWaitlistError;

protected:
    FirebaseSolution() = default;
};

}  // namespace vxc
