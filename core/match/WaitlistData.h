#pragma once
// The matchmaking reply: the id of the match the server found for the player. Its stored copy
// lives under "WaitlistData" as {"match":"<match id>"}. Main thread only.

#include <optional>
#include <string>
#include <tuple>

#include "platform/json/Field.h"

namespace vxc {

struct WaitlistData {
    std::optional<std::string> Match;

    // Stores the given record (not the receiver).
    static void SaveWaitlistData(const WaitlistData& waitlistData);
    // Reads the stored record (a blank one when the key is absent or unreadable), copies its
    // Match into this record and returns it.
    WaitlistData LoadWaitlistData();
    // First asks the cloud solution (FirestoreManager::Instance(), when one is published) to
    // remove the signed-in player's waiting-list document, then deletes the stored copy (an
    // absent one changes nothing). A published solution without a database throws
    // platform::docdb::DatabaseError before anything is deleted.
    static void DeleteWaitlistData();

    static constexpr auto Fields() {
        return std::tuple{platform::json::Field("match", &WaitlistData::Match)};
    }
};

}  // namespace vxc
