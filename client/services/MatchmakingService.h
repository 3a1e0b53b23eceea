#pragma once
// MatchmakingService: the game server's requests for the match search, acceptance, alien pick and bets. Built
// once by APIManager; keeps no state.

#include <string>
#include <utility>

#include "client/services/BaseService.h"

namespace vxc {

class MatchmakingService : public BaseService {
public:
    static constexpr char SERVICE_NAME[] = "MatchmakingService";

    MatchmakingService(std::string baseUrl, bool enableAPIMocking, HttpTransport transport)
        : BaseService(SERVICE_NAME, std::move(baseUrl), enableAPIMocking, std::move(transport)) {}
};

}  // namespace vxc
