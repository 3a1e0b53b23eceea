#pragma once
// BattleArenaService: the game server's requests for battle arenas, their leaderboards and rewards. Built
// once by APIManager; keeps no state.
//
// Parsing operations (three attempts; the task gives no value, results go to onSuccess). A failure
// reports "[BattleArenaService] <Operation>: <detail>" to the log and onError and stores nothing.
// - GetBattleArenaData: GET "/matches/battle-arenas/" as a list of BattleArenaData; stores it with
//   GameData.BattleArenasData.SetBattleArenas (raising OnBattleArenasDataChanged), rebuilds the
//   season timers (TimerManager.CreateBattleArenaTimers) from the stored arenas, then onSuccess.
//   A failure leaves the arenas and timers as they were.
// - GetBattleArenaLeaderboard(page, pageSize, next): page 0 GETs "/matches/battle-arenas/leaderboard/"
//   on the base URL; any other page GETs the path and query of `next` on the base URL; the link must
//   name the base URL's host (its scheme and port may differ; else DETAIL_FOREIGN_NEXT, nothing
//   sent; an empty link sends nothing and reports "Response is empty"). Replaces
//   GameData.BattleArenaLeaderboardData (raising OnBattleArenaLeaderboardDataChanged), then onSuccess.
//   pageSize reaches the server in no form.
// - GetBattleArenaReward: GET "/matches/battle-arenas/results/" as a list of BattleArenaRewards;
//   stores nothing, queues one reward popup per item in list order
//   (ScreenManager.ShowBattleArenaRewardPopup), then onSuccess with the list.
//
// AckBattleArenaReward(uid): an empty uid reports "Uid cannot be null or empty." and sends nothing.
// Otherwise PATCHes "/matches/battle-arenas/results/<uid>/ack/" with an empty body, awaits the eggs
// refresh whatever the server answered, then calls onSuccess, or, when the server refused or the
// exchange failed, onError with "AckBattleArenaReward: <RequestFailed detail>". A fault reports
// "JSON deserialization failed - <message>".

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "client/services/BaseService.h"
#include "core/gamedata/BattleArenaData.h"
#include "core/gamedata/BattleArenaRewards.h"
#include "core/gamedata/LeaderboardData.h"
#include "engine/Task.h"

namespace vxc {

class BattleArenaService : public BaseService {
public:
    static constexpr char SERVICE_NAME[] = "BattleArenaService";

    static constexpr char ENDPOINT_BATTLE_ARENA[] = "/matches/battle-arenas/";
    static constexpr char ENDPOINT_BATTLE_ARENA_LEADERBOARD[] = "/matches/battle-arenas/leaderboard/";
    static constexpr char ENDPOINT_BATTLE_ARENA_REWARD[] = "/matches/battle-arenas/results/";
    // {0} the reward's uid.
    static constexpr char ENDPOINT_ACK_BATTLE_ARENA_REWARD[] = "/matches/battle-arenas/results/{0}/ack/";

    static constexpr char ERROR_GET_BA_DATA[] =
        "Unable to retrieve data. Please refresh the game to try again.";
    static constexpr char ERROR_GET_BA_LEAERBOARD[] =
        "Failed to load Battle Arena leaderboard. Please refresh the game or try again later.";
    static constexpr char ERROR_GET_BA_REWARD[] =
        "Something went wrong. Please refresh the game to get your Battle Arena rewards.";
    static constexpr char ERROR_ACK_BA_REWARD[] =
        "Something went wrong, please refresh the game to obtain your Battle Arena rewards.";

    static constexpr char DETAIL_UID_REQUIRED[] = "Uid cannot be null or empty.";
    // A paging link elsewhere than the game server is never fetched.
    static constexpr char DETAIL_FOREIGN_NEXT[] = "Next page link is not on the game server";

    // Refreshes the player's eggs with no callbacks (the facade's FetchEggs).
    using EggsRefresh = std::function<engine::Task<void>()>;

    // refreshEggs may be null: the acknowledgement then refreshes nothing.
    BattleArenaService(std::string baseUrl, bool enableAPIMocking, HttpTransport transport,
                       EggsRefresh refreshEggs = nullptr)
        : BaseService(SERVICE_NAME, std::move(baseUrl), enableAPIMocking, std::move(transport)),
          _refreshEggs(std::move(refreshEggs)) {}

    engine::Task<void> GetBattleArenaData(OnResult<std::vector<BattleArenaData>> onSuccess = nullptr,
                                          OnError onError = nullptr) const;
    engine::Task<void> GetBattleArenaLeaderboard(int page, int pageSize, std::string next,
                                                 OnResult<LeaderboardData> onSuccess = nullptr,
                                                 OnError onError = nullptr) const;
    engine::Task<void> GetBattleArenaReward(OnResult<std::vector<BattleArenaRewards>> onSuccess = nullptr,
                                            OnError onError = nullptr) const;
    engine::Task<void> AckBattleArenaReward(std::string uid, OnSuccess onSuccess = nullptr,
                                            OnError onError = nullptr) const;

private:
    EggsRefresh _refreshEggs;
};

}  // namespace vxc
