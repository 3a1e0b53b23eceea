/*
 * Sends the requests for aliens and eggs through BaseService and keeps the fetched lists in the
 * shared LocalDataStorage. A call that takes an id checks it first and then fills it into the
 * endpoint pattern. The two list fetches hand ParseRequestAsync a store step, so other code can
 * read the lists from PlayerData, while a single alien or egg goes only to the caller. DeleteAlien
 * edits no local list: it sends the deletion, awaits both list fetches and the arena refresh, and
 * reports last.
 */
#include "client/services/AlienInventoryService.h"

#include <exception>

#include "client/records/EggPatchRequest.h"
#include "core/state/DataEvents.h"
#include "core/state/LocalDataStorage.h"
#include "core/timers/TimerManager.h"
#include "platform/json/Mapper.h"

namespace vxc {
namespace {

// Without storage or player data the record is dropped: no event is raised and no timer is built.
// The parameter is a shared_ptr by value, so the coroutine holds its own share of the record.
engine::Task<void> StoreAliens(std::shared_ptr<AlienData> record) {
    LocalDataStorage* storage = LocalDataStorage::Instance();
    if (storage == nullptr || !storage->PlayerData) co_return;
    storage->PlayerData->SetAlienData(record);
    // Read back after the store, so that the event and the timers work on what PlayerData now
    // holds and not on the fetched argument.
    const std::shared_ptr<AlienData> stored = storage->PlayerData->GetAlienData();
    DataEvents::OnAlienDataChangedInvoke(stored);
    if (TimerManager* timers = TimerManager::Instance(); timers != nullptr && stored) {
        timers->CreateAlienHealTimers(stored->Aliens);
    }
}

engine::Task<void> StoreEggs(std::shared_ptr<EggData> record) {
    LocalDataStorage* storage = LocalDataStorage::Instance();
    if (storage != nullptr && storage->PlayerData) storage->PlayerData->SetEggData(std::move(record));
    co_return;
}

// Turns a fetch that yields a record into one that yields nothing; by then the store step and
// onSuccess have had the record.
template <class T>
engine::Task<void> Discard(engine::Task<std::shared_ptr<T>> fetch) {
    co_await fetch;
}

}  // namespace

engine::Task<std::shared_ptr<OwnedAlien>> AlienInventoryService::GetAlienData(std::string alienId,
                                                                              OnResult<OwnedAlien> onSuccess,
                                                                              OnError onError) const {
    static constexpr char OPERATION[] = "GetAlienData";
    if (!RequireText(OPERATION, "alienId", alienId, onError)) return NoRecord<OwnedAlien>();
    return ParseRequestAsync<OwnedAlien>(
        OPERATION, Call{WithId(ENDPOINT_ALIEN_DATA, alienId), {}, Method::GET, ERROR_GET_ALIEN_DATA}, nullptr,
        std::move(onSuccess), std::move(onError));
}

engine::Task<void> AlienInventoryService::FetchAliens(OnResult<AlienData> onSuccess, OnError onError) const {
    return Discard(ParseRequestAsync<AlienData>("FetchAliens",
                                                Call{ENDPOINT_ALIENS, {}, Method::GET, ERROR_FETCH_ALIENS},
                                                StoreAliens, std::move(onSuccess), std::move(onError)));
}

engine::Task<void> AlienInventoryService::DeleteAlien(std::string alienUID, OnSuccess onSuccess,
                                                      OnError onError) const {
    static constexpr char OPERATION[] = "DeleteAlien";
    if (!RequireText(OPERATION, "alienUID", alienUID, onError)) co_return;
    // A copy runs the refreshes: the service may go while the request runs.
    const AlienInventoryService self = *this;
    const std::string faultPrefix = FailureText(OPERATION, DETAIL_DESERIALIZATION_FAILED);
    std::string failure;
    try {
        // Sent without callbacks: the outcome comes back in reply and is held until the refreshes
        // are done.
        const ServiceReply reply = co_await self.SendRequestAsync(WithId(ENDPOINT_DELETE_ALIEN, alienUID), "",
                                                                  std::string(MethodName(Method::DELETE)),
                                                                  nullptr, nullptr, ERROR_DELETE_ALIEN);
        // The refreshes run either way, so the lists show the server's state.
        co_await self.FetchAliens();
        co_await self.FetchEggs();
        // An empty std::function throws when called, which would turn a finished deletion into a
        // failure.
        if (self._refreshArenas) co_await self._refreshArenas();
        if (!reply.Succeeded) {
            failure = self.FailureText(OPERATION, RequestFailed(reply));
        } else if (onSuccess) {
            // Still inside the try, so an exception from onSuccess is caught below and reported
            // through onError.
            onSuccess();
        }
    } catch (...) {
        failure = faultPrefix + BaseService::FaultMessage(std::current_exception());
    }
    // Reported outside the try, so an exception from onError is not taken for a fault of the
    // request and reported a second time.
    if (!failure.empty()) HandleError(failure, onError);
}

engine::Task<void> AlienInventoryService::FetchEggs(OnResult<EggData> onSuccess, OnError onError) const {
    return Discard(ParseRequestAsync<EggData>("FetchEggs",
                                              Call{ENDPOINT_EGGS, {}, Method::GET, ERROR_FETCH_EGGS},
                                              StoreEggs, std::move(onSuccess), std::move(onError)));
}

engine::Task<std::shared_ptr<Egg>> AlienInventoryService::ClaimHatchedEgg(std::string eggId,
                                                                          OnResult<Egg> onSuccess,
                                                                          OnError onError) const {
    static constexpr char OPERATION[] = "ClaimHatchedEgg";
    if (!RequireText(OPERATION, "eggId", eggId, onError)) return NoRecord<Egg>();
    return ParseRequestAsync<Egg>(OPERATION,
                                  Call{WithId(ENDPOINT_EGG_CLAIM, eggId), {}, Method::PATCH, ERROR_CLAIM_EGG},
                                  nullptr, std::move(onSuccess), std::move(onError));
}

engine::Task<std::shared_ptr<Egg>> AlienInventoryService::StartIncubating(std::string eggId,
                                                                          OnResult<Egg> onSuccess,
                                                                          OnError onError) const {
    static constexpr char OPERATION[] = "StartIncubating";
    if (!RequireText(OPERATION, "eggId", eggId, onError)) return NoRecord<Egg>();
    // The body carries the id as given, while WithId percent-encodes it for the path: "a b" is
    // sent as "a b" here and as "a%20b" in the address.
    std::string body = platform::json::WriteText(EggPatchRequest{eggId});
    return ParseRequestAsync<Egg>(
        OPERATION,
        Call{WithId(ENDPOINT_INCUBATING, eggId), std::move(body), Method::PATCH, ERROR_START_INCUBATING},
        nullptr, std::move(onSuccess), std::move(onError));
}

}  // namespace vxc
