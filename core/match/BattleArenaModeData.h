#pragma once
// Whether the player's current match search targets the battle arena. Its stored copy lives
// under "BattleArenaModeData" as {"BattleArenaMode":true}. Main thread only.

#include <tuple>

#include "platform/json/Field.h"

namespace vxc {

struct BattleArenaModeData {
    bool BattleArenaMode = false;

    // A new record with the same flag.
    BattleArenaModeData Copy() const;

    // Stores `battleArenaModeData`, or this record when it is null.
    void SaveBattleArenaModeData(const BattleArenaModeData* battleArenaModeData = nullptr) const;
    // Reads the stored record (one with false when the key is absent or unreadable), copies
    // its flag into this record and returns it.
    BattleArenaModeData LoadBattleArenaModeData();
    // Deletes the stored copy (an absent one changes nothing).
    static void DeleteBattleArenaModeData();

    static constexpr auto Fields() {
        return std::tuple{platform::json::Field("BattleArenaMode", &BattleArenaModeData::BattleArenaMode)};
    }
};

}  // namespace vxc
