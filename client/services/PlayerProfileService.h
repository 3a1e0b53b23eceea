#pragma once
// PlayerProfileService: the game server's requests for the player's win rate. Built once by APIManager; keeps
// no state.

#include <string>
#include <utility>

#include "client/services/BaseService.h"

namespace vxc {

class PlayerProfileService : public BaseService {
public:
    static constexpr char SERVICE_NAME[] = "PlayerProfileService";

    PlayerProfileService(std::string baseUrl, bool enableAPIMocking, HttpTransport transport)
        : BaseService(SERVICE_NAME, std::move(baseUrl), enableAPIMocking, std::move(transport)) {}
};

}  // namespace vxc
