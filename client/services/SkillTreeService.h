#pragma once
// SkillTreeService: the game server's requests for the skill tree and transmutation. Built once by
// APIManager; keeps no state.

#include <string>
#include <utility>

#include "client/services/BaseService.h"

namespace vxc {

class SkillTreeService : public BaseService {
public:
    static constexpr char SERVICE_NAME[] = "SkillTreeService";

    SkillTreeService(std::string baseUrl, bool enableAPIMocking, HttpTransport transport)
        : BaseService(SERVICE_NAME, std::move(baseUrl), enableAPIMocking, std::move(transport)) {}
};

}  // namespace vxc
