#pragma once
// BattleArenaService: the game server's requests for battle arenas, their leaderboards and rewards. Built
// once by APIManager; keeps no state.

#include <string>
#include <utility>

#include "client/services/BaseService.h"

namespace vxc {

class BattleArenaService : public BaseService {
public:
    static constexpr char SERVICE_NAME[] = "BattleArenaService";

    BattleArenaService(std::string baseUrl, bool enableAPIMocking, HttpTransport transport)
        : BaseService(SERVICE_NAME, std::move(baseUrl), enableAPIMocking, std::move(transport)) {}
};

}  // namespace vxc
