#pragma once
// CombatService: the game server's requests of a running match: the boon choice, the turn's
// action, the forward request, the surrender and the match result. Built once by APIManager.
//
// Every operation checks its match id first ("MatchId cannot be null or empty."; nothing sent,
// nothing changed). The four posts are pass-through (three attempts; the caller's callbacks go to
// the core). Surrender first deletes the stored waiting-list record (and the player's cloud
// waiting-list document) and the stored arena-mode record, whatever the request's outcome.
//
// GetMatchResult: GET "/matches/<id>/result/". An empty reply, a failed exchange (status 400 or
// above) or a null record reports "[CombatService] GetMatchResult: <detail>", changes nothing and
// completes null. Otherwise it stores PlayerData.MatchResultData with the match id it was fetched
// for (so a surrender result is known to be this match's), resets the waiting list and the
// live match (LocalDataStorage.ResetWaitlistAndMatchData), drops the player's waiting-list
// document, awaits the refresh chain (aliens, eggs, daily tasks, battle arenas), then calls
// onSuccess and completes with the record. A fault from the read on reports
// "[CombatService] GetMatchResult - Exception: <message>" and completes null; what was already
// stored stays. The match listeners keep running.
//
// Main thread only.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "client/services/BaseService.h"
#include "core/common/GlobalConstants.h"
#include "core/records/MatchResultData.h"
#include "engine/Task.h"

namespace vxc {

class CombatService : public BaseService {
public:
    static constexpr char SERVICE_NAME[] = "CombatService";

    // {0} the match id.
    static constexpr char ENDPOINT_SELECT_BOON[] = "/matches/{0}/boon/";
    static constexpr char ENDPOINT_SELECT_ACTION[] = "/matches/{0}/attack/";
    static constexpr char ENDPOINT_POST_FWD[] = "/matches/{0}/fwd/";
    static constexpr char ENDPOINT_SURRENDER[] = "/matches/{0}/surrender/";
    static constexpr char ENDPOINT_MATCH_RESULT[] = "/matches/{0}/result/";

    static constexpr char ERROR_SELECT_BOON[] =
        "Unable to confirm boon. Please try again. If this persists, please refresh the game.";
    static constexpr char ERROR_ACTION_REQUEST[] =
        "Action not registered. Please try again. If this persists, please refresh the game.";
    static constexpr char ERROR_FWD_REQUEST[] =
        "Something went wrong during the match. Please refresh the game to try again.";
    static constexpr char ERROR_SURRENDER[] = "Surrender failed. Please refresh the game and try again.";
    static constexpr char ERROR_MATCH_RESULT[] =
        "Unable to load the outcome of combat. Please verify against leaderboard positioning.";

    static constexpr char DETAIL_MATCH_ID_REQUIRED[] = "MatchId cannot be null or empty.";
    static constexpr char DETAIL_STATE_REQUIRED[] = "State cannot be null or empty.";
    // Followed by the fault's message.
    static constexpr char RESULT_EXCEPTION[] = "[CombatService] GetMatchResult - Exception: ";

    // The refreshes after a match result, awaited in order; a null one is skipped.
    struct Refreshes {
        std::function<engine::Task<void>()> FetchAliens;
        std::function<engine::Task<void>()> FetchEggs;
        std::function<engine::Task<void>()> GetDailyTasks;
        std::function<engine::Task<void>()> GetBattleArenaData;
    };

    CombatService(std::string baseUrl, bool enableAPIMocking, HttpTransport transport,
                  Refreshes refreshes = {})
        : BaseService(SERVICE_NAME, std::move(baseUrl), enableAPIMocking, std::move(transport)),
          _refreshes(std::move(refreshes)) {}

    // A null boonUID is sent as {"boon":null}.
    engine::Task<void> PostSelectBoonRequest(std::string matchId, std::optional<std::string> boonUID,
                                             OnSuccess onSuccess = nullptr, OnError onError = nullptr) const;
    engine::Task<void> PostCombatActionRequest(std::string matchId,
                                               GlobalConstants::CombatActionType combatActionType,
                                               OnSuccess onSuccess = nullptr,
                                               OnError onError = nullptr) const;
    // state: the MatchState member's name in lower case; checked after the match id.
    engine::Task<void> PostMatchesFwdRequest(std::string matchId, std::string state,
                                             OnSuccess onSuccess = nullptr, OnError onError = nullptr) const;
    engine::Task<void> Surrender(std::string matchId, OnSuccess onSuccess = nullptr,
                                 OnError onError = nullptr) const;
    engine::Task<std::shared_ptr<MatchResultData>> GetMatchResult(
        std::string matchId, OnResult<MatchResultData> onSuccess = nullptr, OnError onError = nullptr) const;

private:
    static engine::Task<std::shared_ptr<MatchResultData>> ReadResult(engine::Task<ServiceReply> exchange,
                                                                     std::string prefix, std::string matchId,
                                                                     Refreshes refreshes,
                                                                     OnResult<MatchResultData> onSuccess,
                                                                     OnError onError);

    Refreshes _refreshes;
};

}  // namespace vxc
