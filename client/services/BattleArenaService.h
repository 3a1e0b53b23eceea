#pragma once
// BattleArenaService: the game server's requests for battle arenas, their leaderboards and rewards. Built
// once by APIManager; keeps no state.
//
// - GetBattleArenaData (parsing, three attempts): GET "/matches/battle-arenas/" as a list of
//   BattleArenaData; stores it with GameData.BattleArenasData.SetBattleArenas (raising
//   OnBattleArenasDataChanged), rebuilds the season timers (TimerManager.CreateBattleArenaTimers)
//   from the stored arenas, then onSuccess with the list. A failure reports
//   "[BattleArenaService] GetBattleArenaData: <detail>" and leaves the arenas and timers as they were.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "client/services/BaseService.h"
#include "core/BattleArenaData.h"
#include "engine/Task.h"

namespace vxc {

class BattleArenaService : public BaseService {
public:
    static constexpr char SERVICE_NAME[] = "BattleArenaService";

    static constexpr char ENDPOINT_BATTLE_ARENA[] = "/matches/battle-arenas/";
    static constexpr char ERROR_GET_BA_DATA[] =
        "Unable to retrieve data. Please refresh the game to try again.";

    BattleArenaService(std::string baseUrl, bool enableAPIMocking, HttpTransport transport)
        : BaseService(SERVICE_NAME, std::move(baseUrl), enableAPIMocking, std::move(transport)) {}

    engine::Task<void> GetBattleArenaData(OnResult<std::vector<BattleArenaData>> onSuccess = nullptr,
                                          OnError onError = nullptr) const;
};

}  // namespace vxc
