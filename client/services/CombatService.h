#pragma once
// CombatService: the game server's requests for boons, combat actions, surrender and match results. Built
// once by APIManager; keeps no state.

#include <string>
#include <utility>

#include "client/services/BaseService.h"

namespace vxc {

class CombatService : public BaseService {
public:
    static constexpr char SERVICE_NAME[] = "CombatService";

    CombatService(std::string baseUrl, bool enableAPIMocking, HttpTransport transport)
        : BaseService(SERVICE_NAME, std::move(baseUrl), enableAPIMocking, std::move(transport)) {}
};

}  // namespace vxc
