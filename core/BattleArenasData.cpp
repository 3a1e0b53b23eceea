/*
 * Stores the new list before raising the event, so a listener that reads the record already sees
 * it.
 */
#include "core/BattleArenasData.h"

#include "core/DataEvents.h"

namespace vxc {

void BattleArenasData::SetBattleArenas(std::vector<BattleArenaData> arenas) {
    BattleArenas = std::move(arenas);
    DataEvents::OnBattleArenasDataChangedInvoke(BattleArenas);
}

}  // namespace vxc
