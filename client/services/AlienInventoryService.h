#pragma once
// AlienInventoryService: the game server's requests for owned aliens and eggs, incubation and hatching. Built
// once by APIManager; keeps no state.
//
// - FetchAliens (parsing, three attempts): GET "/matches/aliens/" as AlienData; stores
//   PlayerData.AlienData (raising OnAlienDataChanged), raises OnAlienDataChanged once more, rebuilds
//   the alien heal timers (TimerManager.CreateAlienHealTimers) from its aliens, then onSuccess. A
//   failure reports "[AlienInventoryService] FetchAliens: <detail>" and leaves the state as it was.

#include <memory>
#include <string>
#include <utility>

#include "client/services/BaseService.h"
#include "core/AlienData.h"
#include "engine/Task.h"

namespace vxc {

class AlienInventoryService : public BaseService {
public:
    static constexpr char SERVICE_NAME[] = "AlienInventoryService";

    static constexpr char ENDPOINT_ALIENS[] = "/matches/aliens/";
    static constexpr char ERROR_FETCH_ALIENS[] =
        "Unable to load alien details. Please refresh the game or try again later.";

    AlienInventoryService(std::string baseUrl, bool enableAPIMocking, HttpTransport transport)
        : BaseService(SERVICE_NAME, std::move(baseUrl), enableAPIMocking, std::move(transport)) {}

    engine::Task<void> FetchAliens(OnResult<AlienData> onSuccess = nullptr, OnError onError = nullptr) const;
};

}  // namespace vxc
