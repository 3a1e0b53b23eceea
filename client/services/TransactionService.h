#pragma once
// TransactionService: the game server's requests for prices, purchases with coins and the store, and wallet
// transactions. Built once by APIManager; keeps no state.

#include <string>
#include <utility>

#include "client/services/BaseService.h"

namespace vxc {

class TransactionService : public BaseService {
public:
    static constexpr char SERVICE_NAME[] = "TransactionService";

    TransactionService(std::string baseUrl, bool enableAPIMocking, HttpTransport transport)
        : BaseService(SERVICE_NAME, std::move(baseUrl), enableAPIMocking, std::move(transport)) {}
};

}  // namespace vxc
