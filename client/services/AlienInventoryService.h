#pragma once
// AlienInventoryService: the game server's requests for owned aliens and eggs, incubation and hatching. Built
// once by APIManager; keeps no state.
//
// Every request goes to the base URL with three attempts. Id arguments go into the path verbatim; an
// empty one reports "[AlienInventoryService] <Operation>: <argument> is required." and sends nothing.
// Parsing operations report "[AlienInventoryService] <Operation>: <detail>" to the log and onError
// on failure, store nothing then, and (where they yield) give null.
// - GetAlienData(alienId): GET "/matches/alien/<alienId>/" as OwnedAlien; stores nothing.
// - FetchAliens: GET "/matches/aliens/" as AlienData; stores PlayerData.AlienData (raising
//   OnAlienDataChanged), raises OnAlienDataChanged once more, rebuilds the alien heal timers
//   (TimerManager.CreateAlienHealTimers) from its aliens, then onSuccess.
// - FetchEggs: GET "/matches/eggs/" as EggData; stores PlayerData.EggData (raising OnEggDataChanged).
// - ClaimHatchedEgg(eggId): PATCH "/matches/eggs/<eggId>/result/" with an empty body, as Egg.
// - StartIncubating(eggId): PATCH "/matches/eggs/<eggId>/" with {"uid":"<eggId>"}, as Egg.
// DeleteAlien(alienUID): DELETE "/matches/alien/delete/<alienUID>/"; whatever the server answers,
// then awaits FetchAliens, FetchEggs and the battle-arena refresh (each reporting its own failures to
// the log only), then onSuccess, or, when the server refused or the exchange failed, onError with
// "DeleteAlien: <RequestFailed detail>". A fault reports "DeleteAlien: JSON deserialization failed -
// <message>".

#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "client/services/BaseService.h"
#include "core/records/AlienData.h"
#include "core/records/Egg.h"
#include "core/records/EggData.h"
#include "core/records/OwnedAlien.h"
#include "engine/Task.h"

namespace vxc {

class AlienInventoryService : public BaseService {
public:
    static constexpr char SERVICE_NAME[] = "AlienInventoryService";

    // {0} is the id argument, verbatim.
    static constexpr char ENDPOINT_ALIEN_DATA[] = "/matches/alien/{0}/";
    static constexpr char ENDPOINT_ALIENS[] = "/matches/aliens/";
    static constexpr char ENDPOINT_DELETE_ALIEN[] = "/matches/alien/delete/{0}/";
    static constexpr char ENDPOINT_EGGS[] = "/matches/eggs/";
    static constexpr char ENDPOINT_EGG_CLAIM[] = "/matches/eggs/{0}/result/";
    static constexpr char ENDPOINT_INCUBATING[] = "/matches/eggs/{0}/";

    static constexpr char ERROR_GET_ALIEN_DATA[] =
        "Unable to retrieve alien data. Please refresh the game or try again later.";
    static constexpr char ERROR_FETCH_ALIENS[] =
        "Unable to load alien details. Please refresh the game or try again later.";
    static constexpr char ERROR_DELETE_ALIEN[] =
        "Unable to delete alien. Please refresh the game or try again later.";
    static constexpr char ERROR_FETCH_EGGS[] =
        "Unable to load egg details. Please refresh the game or try again later.";
    static constexpr char ERROR_CLAIM_EGG[] =
        "Unable to claim hatched egg. Please refresh the game or try again later.";
    static constexpr char ERROR_START_INCUBATING[] =
        "Unable to start incubation. Please refresh the game or try again later.";

    // Refreshes the battle arenas with no callbacks (the facade's GetBattleArenaData).
    using ArenasRefresh = std::function<engine::Task<void>()>;

    // refreshArenas may be null: DeleteAlien then skips that refresh.
    AlienInventoryService(std::string baseUrl, bool enableAPIMocking, HttpTransport transport,
                          ArenasRefresh refreshArenas = nullptr)
        : BaseService(SERVICE_NAME, std::move(baseUrl), enableAPIMocking, std::move(transport)),
          _refreshArenas(std::move(refreshArenas)) {}

    engine::Task<std::shared_ptr<OwnedAlien>> GetAlienData(std::string alienId,
                                                           OnResult<OwnedAlien> onSuccess = nullptr,
                                                           OnError onError = nullptr) const;
    engine::Task<void> FetchAliens(OnResult<AlienData> onSuccess = nullptr, OnError onError = nullptr) const;
    engine::Task<void> DeleteAlien(std::string alienUID, OnSuccess onSuccess = nullptr,
                                   OnError onError = nullptr) const;
    engine::Task<void> FetchEggs(OnResult<EggData> onSuccess = nullptr, OnError onError = nullptr) const;
    engine::Task<std::shared_ptr<Egg>> ClaimHatchedEgg(std::string eggId, OnResult<Egg> onSuccess = nullptr,
                                                       OnError onError = nullptr) const;
    engine::Task<std::shared_ptr<Egg>> StartIncubating(std::string eggId, OnResult<Egg> onSuccess = nullptr,
                                                       OnError onError = nullptr) const;

private:
    ArenasRefresh _refreshArenas;
};

}  // namespace vxc
