#pragma once
// RegistrationService: the game server's requests for registration, sign-in, e-mail verification and password
// reset. Built once by APIManager; keeps no state.

#include <string>
#include <utility>

#include "client/services/BaseService.h"

namespace vxc {

class RegistrationService : public BaseService {
public:
    static constexpr char SERVICE_NAME[] = "RegistrationService";

    RegistrationService(std::string baseUrl, bool enableAPIMocking, HttpTransport transport)
        : BaseService(SERVICE_NAME, std::move(baseUrl), enableAPIMocking, std::move(transport)) {}
};

}  // namespace vxc
