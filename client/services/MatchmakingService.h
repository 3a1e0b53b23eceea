#pragma once
// MatchmakingService: the game server's requests on the road into a match: the search and its
// stop, the running match, acceptance, the alien pick, the bet and the account details. Built
// once by APIManager.
//
// The search state is process-wide (static): whether a search request is under way, and the
// current search's cancellation source.
//
// StartLookingForMatch(battleArenas): completes false at once, doing nothing, while a search is
// under way. Otherwise POSTs MatchRequest {"value": GameData.DeviceDetails} (three attempts) to
// "/matches/", or to "/matches/<first arena's UID>" in arena mode (no arena: reports and sends
// nothing). When the reply names a match (non-empty "match"), it sets FirestoreData.WaitlistData,
// saves it under "WaitlistData", blanks the live match, starts the listeners on "matches/<id>"
// and its reactions, and completes true; a reply naming none stores nothing and completes false.
// Either way onSuccess runs. An empty reply, a failed exchange (status 400 or above), an
// unreadable reply or a fault reports through onError and completes false; a refusal whose body
// is a list of texts (["too_long_in_queue"]) reports that list after the operation's prefix, any
// other refusal its HTTP status. A reply that arrives
// after a stop stores nothing, starts nothing, calls neither callback and completes false; when it
// names a match (the server paired the player after the stop reached it) and no search has begun
// since, the stop's DELETE goes to the search's path once more (one attempt), so the server
// calls off the match the player cancelled. The searching flag is cleared at every end of the
// search that still owns it.
//
// StopLookingForMatch: cancels the search, clears the flag, blanks the live match and the
// waiting list in memory (the stored copy stays), drops the player's waiting-list document,
// stops the listeners, clears the arena mode in memory, and DELETEs (one attempt, the caller's
// callbacks handed to the core) the path chosen by the arena mode as it stood on entry. It
// completes false, or true after a fault (an arena mode with no arena among them).
//
// The others check their ids first ("<Id> cannot be null or empty."; nothing sent). Parsing ones
// report "[MatchmakingService] <Operation>: <detail>" and store nothing on failure:
// GetOngoingMatch (one attempt; true when the record's match is not null; stores nothing),
// GetMatchStatus (stores GameData.GameStatusData), GetBetDetail (GameData.BetDetails),
// GetUserDetail (PlayerData.UserDetails). PickAlien hands any non-empty reply text, error
// bodies included, to onSuccess and completes with it (null otherwise). The accept and bet
// answers are pass-through (three attempts).
//
// Main thread only.

#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "client/services/BaseService.h"
#include "core/gamedata/BetDetail.h"
#include "core/gamedata/GameStatusData.h"
#include "core/match/WaitlistData.h"
#include "core/records/UserDetails.h"
#include "engine/Task.h"

namespace vxc {

class MatchmakingService : public BaseService {
public:
    static constexpr char SERVICE_NAME[] = "MatchmakingService";

    static constexpr char ENDPOINT_MATCH[] = "/matches/";
    // {0} the arena's UID; no trailing slash.
    static constexpr char ENDPOINT_MATCH_BATTLE_ARENAS[] = "/matches/{0}";
    static constexpr char ENDPOINT_MATCHES_STATUS[] = "/matches/status/";
    // {0} the match id in the rest.
    static constexpr char ENDPOINT_MATCH_ACCEPTED[] = "/matches/{0}/accept/";
    static constexpr char ENDPOINT_PICK_ALIEN[] = "/matches/{0}/alien/";
    static constexpr char ENDPOINT_BET_ACCEPT[] = "/matches/{0}/bet/accept/";
    static constexpr char ENDPOINT_BET_DECLINE[] = "/matches/{0}/bet/decline/";
    static constexpr char ENDPOINT_BET_DETAIL[] = "/matches/{0}/bet/detail/";
    static constexpr char ENDPOINT_USER_DETAIL[] = "/user/detail/";

    static constexpr char ERROR_GET_ONGOING_MATCH[] =
        "Unable to identify ongoing match details. Please try to re-enter the match through refreshing the "
        "game.";
    static constexpr char ERROR_ACCEPT_REQUEST[] = "Unable to accept match. Please try again later.";
    static constexpr char ERROR_PICK_ALIEN[] =
        "Unable to select alien. Please refresh the game to try again.";
    static constexpr char ERROR_CHOOSE_TO_BET[] =
        "Unable to select betting. Please refresh the game to try again.";
    static constexpr char ERROR_GET_BET_DETAILS[] =
        "Unable to get betting details. Please refresh the game to try again.";
    static constexpr char ERROR_USER_DETAIL[] =
        "Unable to get user detail. Please refresh the game to try again.";
    static constexpr char ERROR_SEARCH_MATCH[] =
        "Unable to enter matchmaking. Please refresh the game to try again.";

    static constexpr char DETAIL_MATCH_ID_REQUIRED[] = "MatchId cannot be null or empty.";
    static constexpr char DETAIL_ALIEN_ID_REQUIRED[] = "AlienId cannot be null or empty.";
    static constexpr char DETAIL_SEARCH_ERROR[] = "Error during match search";
    static constexpr char DETAIL_SEARCH_CANCELED[] = "Match search canceled by request.";
    // Arena mode needs an arena to address.
    static constexpr char DETAIL_NO_ARENA[] = "No battle arena to search in";
    // Followed by the fault's message. (Two spaces, as the log readers expect.)
    static constexpr char STOP_ERROR[] =
        "[MatchmakingService] StopLookingForMatch:  Error stopping match search - ";

    MatchmakingService(std::string baseUrl, bool enableAPIMocking, HttpTransport transport)
        : BaseService(SERVICE_NAME, std::move(baseUrl), enableAPIMocking, std::move(transport)) {}

    engine::Task<bool> StartLookingForMatch(bool battleArenas, OnSuccess onSuccess = nullptr,
                                            OnError onError = nullptr) const;
    engine::Task<bool> StopLookingForMatch(OnSuccess onSuccess = nullptr, OnError onError = nullptr) const;
    engine::Task<bool> GetOngoingMatch(OnResult<WaitlistData> onSuccess = nullptr,
                                       OnError onError = nullptr) const;
    engine::Task<void> GetMatchStatus(OnResult<GameStatusData> onSuccess = nullptr,
                                      OnError onError = nullptr) const;
    engine::Task<void> SendMatchAcceptedRequest(std::string matchId, OnSuccess onSuccess = nullptr,
                                                OnError onError = nullptr) const;
    engine::Task<std::optional<std::string>> PickAlien(std::string alienId, std::string matchId,
                                                       OnText onSuccess = nullptr,
                                                       OnError onError = nullptr) const;
    engine::Task<void> SendBetAcceptRequest(std::string matchId, OnSuccess onSuccess = nullptr,
                                            OnError onError = nullptr) const;
    engine::Task<void> SendBetDeclineRequest(std::string matchId, OnSuccess onSuccess = nullptr,
                                             OnError onError = nullptr) const;
    engine::Task<void> GetBetDetail(std::string matchId, OnResult<BetDetail> onSuccess = nullptr,
                                    OnError onError = nullptr) const;
    engine::Task<void> GetUserDetail(OnResult<UserDetails> onSuccess = nullptr,
                                     OnError onError = nullptr) const;

    // Whether a search request is under way.
    static bool IsLookingForMatch() { return _lookingForMatch; }
    // Tests only: back to idle with no source.
    static void ResetForTesting();

private:
    // Cancelled by the stop; a search checks its own source when its reply arrives.
    using CancellationSource = std::shared_ptr<bool>;

    engine::Task<bool> Search(std::string endpoint, CancellationSource source, OnSuccess onSuccess,
                              OnError onError) const;
    engine::Task<void> PassThrough(std::string operation, const char* endpoint, std::string matchId,
                                   const char* errorMessage, OnSuccess onSuccess, OnError onError) const;

    static bool _lookingForMatch;
    static CancellationSource _cancellationTokenSource;
};

}  // namespace vxc
