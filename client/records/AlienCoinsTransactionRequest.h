#pragma once
// The body of an alien revive paid with coins: {"tx_type":"alien_revive","multiplier":3,"alien":"a1"}.

#include <string>
#include <tuple>

#include "client/records/BaseCoinsTransactionRequest.h"
#include "platform/json/Field.h"

namespace vxc {

struct AlienCoinsTransactionRequest : BaseCoinsTransactionRequest {
    // Units bought (the whole minutes of the revive price).
    int Multiplier = 0;
    std::string Alien;

    static constexpr auto Fields() {
        using namespace platform::json;
        return std::tuple_cat(BaseCoinsTransactionRequest::Fields(),
                              std::tuple{Field("multiplier", &AlienCoinsTransactionRequest::Multiplier),
                                         Field("alien", &AlienCoinsTransactionRequest::Alien)});
    }
};

}  // namespace vxc
