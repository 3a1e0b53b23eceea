#pragma once
// CommonService: the game server's requests for profile, daily tasks, timer variables, maintenance and
// leaderboards. Built once by APIManager; keeps no state.

#include <string>
#include <utility>

#include "client/services/BaseService.h"

namespace vxc {

class CommonService : public BaseService {
public:
    static constexpr char SERVICE_NAME[] = "CommonService";

    CommonService(std::string baseUrl, bool enableAPIMocking, HttpTransport transport)
        : BaseService(SERVICE_NAME, std::move(baseUrl), enableAPIMocking, std::move(transport)) {}
};

}  // namespace vxc
