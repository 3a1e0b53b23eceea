#include "client/services/BattleArenaService.h"

#include "core/LocalDataStorage.h"
#include "core/TimerManager.h"

namespace vxc {
namespace {

using Arenas = std::vector<BattleArenaData>;

engine::Task<void> StoreArenas(std::shared_ptr<Arenas> record) {
    LocalDataStorage* storage = LocalDataStorage::Instance();
    if (storage == nullptr || !storage->GameData) co_return;
    const std::shared_ptr<BattleArenasData> arenas = storage->GameData->GetBattleArenasData();
    if (!arenas) co_return;
    arenas->SetBattleArenas(*record);
    if (TimerManager* timers = TimerManager::Instance()) timers->CreateBattleArenaTimers(*arenas);
}

engine::Task<void> Discard(engine::Task<std::shared_ptr<Arenas>> fetch) { co_await fetch; }

}  // namespace

engine::Task<void> BattleArenaService::GetBattleArenaData(OnResult<Arenas> onSuccess, OnError onError) const {
    return Discard(ParseRequestAsync<Arenas>("GetBattleArenaData",
                                             Call{ENDPOINT_BATTLE_ARENA, {}, Method::GET, ERROR_GET_BA_DATA},
                                             StoreArenas, std::move(onSuccess), std::move(onError)));
}

}  // namespace vxc
