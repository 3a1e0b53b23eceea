#pragma once
// One battle arena. Its members come with the battle-arena fetch.

namespace vxc {

struct BattleArenaData {};

}  // namespace vxc
