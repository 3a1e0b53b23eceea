#pragma once
// ReferralService: the game server's requests for referral and referrer codes. Built once by APIManager;
// keeps no state.

#include <string>
#include <utility>

#include "client/services/BaseService.h"

namespace vxc {

class ReferralService : public BaseService {
public:
    static constexpr char SERVICE_NAME[] = "ReferralService";

    ReferralService(std::string baseUrl, bool enableAPIMocking, HttpTransport transport)
        : BaseService(SERVICE_NAME, std::move(baseUrl), enableAPIMocking, std::move(transport)) {}
};

}  // namespace vxc
