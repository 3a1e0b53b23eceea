#pragma once
// LuckyWheelService: the game server's requests for lucky-wheel spins and wheel investments. Built once by
// APIManager; keeps no state.

#include <string>
#include <utility>

#include "client/services/BaseService.h"

namespace vxc {

class LuckyWheelService : public BaseService {
public:
    static constexpr char SERVICE_NAME[] = "LuckyWheelService";

    LuckyWheelService(std::string baseUrl, bool enableAPIMocking, HttpTransport transport)
        : BaseService(SERVICE_NAME, std::move(baseUrl), enableAPIMocking, std::move(transport)) {}
};

}  // namespace vxc
