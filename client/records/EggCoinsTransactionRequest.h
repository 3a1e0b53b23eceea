#pragma once
// The body of an egg boost paid with coins: {"tx_type":"egg_boost_time","multiplier":5,"egg":"e1"}.

#include <string>
#include <tuple>

#include "client/records/BaseCoinsTransactionRequest.h"
#include "platform/json/Field.h"

namespace vxc {

struct EggCoinsTransactionRequest : BaseCoinsTransactionRequest {
    // Units bought: whole minutes of a hatch-time boost, chance steps of a hatch-chance boost.
    int Multiplier = 0;
    std::string Egg;

    static constexpr auto Fields() {
        using namespace platform::json;
        return std::tuple_cat(BaseCoinsTransactionRequest::Fields(),
                              std::tuple{Field("multiplier", &EggCoinsTransactionRequest::Multiplier),
                                         Field("egg", &EggCoinsTransactionRequest::Egg)});
    }
};

}  // namespace vxc
