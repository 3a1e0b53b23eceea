#include "client/services/AlienInventoryService.h"

#include "core/DataEvents.h"
#include "core/LocalDataStorage.h"
#include "core/TimerManager.h"

namespace vxc {
namespace {

engine::Task<void> StoreAliens(std::shared_ptr<AlienData> record) {
    LocalDataStorage* storage = LocalDataStorage::Instance();
    if (storage == nullptr || !storage->PlayerData) co_return;
    storage->PlayerData->SetAlienData(record);
    const std::shared_ptr<AlienData> stored = storage->PlayerData->GetAlienData();
    DataEvents::OnAlienDataChangedInvoke(stored);
    if (TimerManager* timers = TimerManager::Instance(); timers != nullptr && stored) {
        timers->CreateAlienHealTimers(stored->Aliens);
    }
}

engine::Task<void> Discard(engine::Task<std::shared_ptr<AlienData>> fetch) { co_await fetch; }

}  // namespace

engine::Task<void> AlienInventoryService::FetchAliens(OnResult<AlienData> onSuccess, OnError onError) const {
    return Discard(ParseRequestAsync<AlienData>("FetchAliens",
                                                Call{ENDPOINT_ALIENS, {}, Method::GET, ERROR_FETCH_ALIENS},
                                                StoreAliens, std::move(onSuccess), std::move(onError)));
}

}  // namespace vxc
