#pragma once
// The battle arenas the server announced. The record stays in GameData; its list is replaced
// by SetBattleArenas.

#include <optional>
#include <vector>

#include "core/BattleArenaData.h"

namespace vxc {

struct BattleArenasData {
    // None until the first fetch.
    std::optional<std::vector<BattleArenaData>> BattleArenas;

    // Stores the list, then raises DataEvents.OnBattleArenasDataChanged with it.
    void SetBattleArenas(std::vector<BattleArenaData> arenas);
};

}  // namespace vxc
