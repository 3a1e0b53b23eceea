#pragma once
// AlienInventoryService: the game server's requests for owned aliens and eggs, incubation and hatching. Built
// once by APIManager; keeps no state.

#include <string>
#include <utility>

#include "client/services/BaseService.h"

namespace vxc {

class AlienInventoryService : public BaseService {
public:
    static constexpr char SERVICE_NAME[] = "AlienInventoryService";

    AlienInventoryService(std::string baseUrl, bool enableAPIMocking, HttpTransport transport)
        : BaseService(SERVICE_NAME, std::move(baseUrl), enableAPIMocking, std::move(transport)) {}
};

}  // namespace vxc
