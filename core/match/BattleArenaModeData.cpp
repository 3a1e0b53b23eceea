/*
 * Saves, loads and deletes the battle-arena flag through PrefsHandler, all under one key, with the
 * whole record as the stored value.
 */
#include "core/match/BattleArenaModeData.h"

#include "core/common/GlobalConstants.h"
#include "core/persistence/PrefsHandler.h"

namespace vxc {

BattleArenaModeData BattleArenaModeData::Copy() const { return BattleArenaModeData{BattleArenaMode}; }

void BattleArenaModeData::SaveBattleArenaModeData(const BattleArenaModeData* battleArenaModeData) const {
    PrefsHandler::SaveData(GlobalConstants::PrefKeyStorage::BATTLE_ARENA_MODE_KEY,
                           battleArenaModeData ? *battleArenaModeData : *this);
}

BattleArenaModeData BattleArenaModeData::LoadBattleArenaModeData() {
    auto stored =
        PrefsHandler::LoadData<BattleArenaModeData>(GlobalConstants::PrefKeyStorage::BATTLE_ARENA_MODE_KEY);
    // Overwrites the flag in memory even when nothing was stored, so true becomes false then.
    BattleArenaMode = stored.BattleArenaMode;
    return stored;
}

// Records already in memory keep their flag.
void BattleArenaModeData::DeleteBattleArenaModeData() {
    PrefsHandler::DeleteData(GlobalConstants::PrefKeyStorage::BATTLE_ARENA_MODE_KEY);
}

}  // namespace vxc
