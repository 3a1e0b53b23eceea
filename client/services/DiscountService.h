#pragma once
// DiscountService: the game server's requests for staking-points discounts. Built once by APIManager; keeps
// no state.

#include <string>
#include <utility>

#include "client/services/BaseService.h"

namespace vxc {

class DiscountService : public BaseService {
public:
    static constexpr char SERVICE_NAME[] = "DiscountService";

    DiscountService(std::string baseUrl, bool enableAPIMocking, HttpTransport transport)
        : BaseService(SERVICE_NAME, std::move(baseUrl), enableAPIMocking, std::move(transport)) {}
};

}  // namespace vxc
