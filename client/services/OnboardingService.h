#pragma once
// OnboardingService: the game server's requests for username, region, first alien and onboarding state. Built
// once by APIManager; keeps no state.

#include <string>
#include <utility>

#include "client/services/BaseService.h"

namespace vxc {

class OnboardingService : public BaseService {
public:
    static constexpr char SERVICE_NAME[] = "OnboardingService";

    OnboardingService(std::string baseUrl, bool enableAPIMocking, HttpTransport transport)
        : BaseService(SERVICE_NAME, std::move(baseUrl), enableAPIMocking, std::move(transport)) {}
};

}  // namespace vxc
