#pragma once
// ShopService: the game server's requests for the shop, coin packs and collected shop items. Built once by
// APIManager; keeps no state.

#include <string>
#include <utility>

#include "client/services/BaseService.h"

namespace vxc {

class ShopService : public BaseService {
public:
    static constexpr char SERVICE_NAME[] = "ShopService";

    ShopService(std::string baseUrl, bool enableAPIMocking, HttpTransport transport)
        : BaseService(SERVICE_NAME, std::move(baseUrl), enableAPIMocking, std::move(transport)) {}
};

}  // namespace vxc
