#pragma once
// PlayerProfileService: the game server's requests for the player's win rate. Built once by APIManager; keeps
// no state and stores nothing in the client state.
//
// GetWinRate: parsing (three attempts). GETs "/matches/winrate/" as PlayerWinrateResponse (a reply without
// "winrate" reads as 0) and hands it to onSuccess; the result is the record. A failure reports
// "[PlayerProfileService] GetWinRate: <detail>" to the log and onError and gives null; a failed exchange
// (status 400 or above) is such a failure ("Request failed with HTTP status <n>").

#include <memory>
#include <string>
#include <utility>

#include "client/records/PlayerWinrateResponse.h"
#include "client/services/BaseService.h"
#include "engine/Task.h"

namespace vxc {

class PlayerProfileService : public BaseService {
public:
    static constexpr char SERVICE_NAME[] = "PlayerProfileService";

    static constexpr char ENDPOINT_GET_WIN_RATE[] = "/matches/winrate/";
    static constexpr char ERROR_GET_WIN_RATE[] = "Something went wrong. Please refresh the game.";

    PlayerProfileService(std::string baseUrl, bool enableAPIMocking, HttpTransport transport)
        : BaseService(SERVICE_NAME, std::move(baseUrl), enableAPIMocking, std::move(transport)) {}

    engine::Task<std::shared_ptr<PlayerWinrateResponse>> GetWinRate(
        OnResult<PlayerWinrateResponse> onSuccess = nullptr, OnError onError = nullptr) const;
};

}  // namespace vxc
