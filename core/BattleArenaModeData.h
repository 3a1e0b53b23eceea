#pragma once
// Whether the player's current match search targets the battle arena.

namespace vxc {

struct BattleArenaModeData {
    bool BattleArenaMode = false;
};

}  // namespace vxc
