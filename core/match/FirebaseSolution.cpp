/*
 * Turns snapshot text into changes of the shared client state. A match document is parsed into a
 * temporary record whose fields are then copied onto the live one. A reaction list is parsed
 * document by document, compared by id with the stored list, and then takes its place. Both paths
 * look up FirestoreData afresh on each call and return without parsing when there is none.
 */
#include "core/match/FirebaseSolution.h"

#include <memory>
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include "core/match/MatchData.h"
#include "core/match/ReactionData.h"
#include "core/state/FirestoreData.h"
#include "core/state/LocalDataStorage.h"
#include "engine/Log.h"
#include "platform/json/JsonText.h"
#include "platform/json/Mapper.h"

namespace vxc {
namespace {

// Held strongly: a handler of the events raised below may sign out, which replaces it.
std::shared_ptr<FirestoreData> CurrentFirestoreData() {
    if (!LocalDataStorage::Exist()) return nullptr;
    LocalDataStorage* storage = LocalDataStorage::Instance();
    return storage ? storage->FirestoreData : nullptr;
}

}  // namespace

void FirebaseSolution::OnDataReceived(const std::string& jsonData) {
    std::shared_ptr<FirestoreData> firestore = CurrentFirestoreData();
    if (!firestore) return;
    auto read = MatchData::Read(jsonData);
    // A failed read and an empty one both lack a value; the second test catches a value that holds
    // a null pointer. Past this point the record can be dereferenced.
    if (!read.HasValue() || !read.Value()) {
        engine::Debug::LogWarning("[FirebaseSolution] OnDataReceived: the match document cannot be read (" +
                                  (read.Failed() ? read.Error() : std::string("no record")) +
                                  "); it is dropped");
        return;
    }
    std::shared_ptr<MatchData> live = firestore->GetMatchData();
    // SetMatchData overwrites both alien pointers, with null when they are left out, so the live
    // record's own are handed back to it.
    live->SetMatchData(read.Value(), live->AlienChallengerData, live->AlienOpponentData);
}

void FirebaseSolution::OnReactionsUpdated(const std::string& reactionsJson) {
    std::shared_ptr<FirestoreData> firestore = CurrentFirestoreData();
    if (!firestore) return;
    auto parsed = platform::json::Parse(reactionsJson);
    // Text without a value and a JSON null both pass this test. They leave the list below empty,
    // and that empty list still replaces the stored one.
    if (parsed.Failed() || (parsed.HasValue() && !parsed->is_array() && !parsed->is_null())) {
        engine::Debug::LogWarning("[FirebaseSolution] OnReactionsUpdated: the reactions cannot be read (" +
                                  (parsed.Failed() ? parsed.Error() : std::string("not a list")) +
                                  "); they are dropped");
        return;
    }
    // Each document on its own: one that does not read is dropped, the others still count.
    std::vector<ReactionData> reactions;
    if (parsed.HasValue() && parsed->is_array()) {
        for (const auto& document : *parsed) {
            auto read = platform::json::ReadJson<ReactionData>(document);
            if (read.HasValue()) {
                reactions.push_back(std::move(read).Value());
                continue;
            }
            engine::Debug::LogWarning("[FirebaseSolution] OnReactionsUpdated: a reaction cannot be read (" +
                                      (read.Failed() ? read.Error() : std::string("no record")) +
                                      "); it is dropped");
        }
    }
    // The old ids are gathered before SetReactionData replaces the list. With a and b stored and b
    // and c arriving, only c is marked new; with nothing stored, every arriving reaction is.
    std::set<std::string, std::less<>> previousIds;
    if (const auto& previous = firestore->GetReactionData()) {
        for (const auto& reaction : *previous) previousIds.insert(reaction.Id);
    }
    for (auto& reaction : reactions) reaction.NewReaction = !previousIds.contains(reaction.Id);
    firestore->SetReactionData(std::move(reactions));
}

void FirebaseSolution::OnUnsubscribeWaitlistError() {
    if (OnWaitlistError.HasSubscribers()) OnWaitlistError.Invoke();
}

}  // namespace vxc
