#pragma once
// A discount confirmed by the wallet's signature. The id is a number here.

#include <tuple>

#include "client/records/ConfirmResponse.h"
#include "platform/json/Field.h"

namespace vxc {

struct DiscountConfirmInvestmentResponse {
    int DiscountID = 0;
    int DiscountPercentage = 0;
    // Qualified: the member has the record's name.
    ::vxc::ConfirmResponse ConfirmResponse;

    static constexpr auto Fields() {
        using namespace platform::json;
        return std::tuple{
            Field("discount_id", &DiscountConfirmInvestmentResponse::DiscountID),
            Field("discount_percentage", &DiscountConfirmInvestmentResponse::DiscountPercentage),
            Field("confirm_response", &DiscountConfirmInvestmentResponse::ConfirmResponse)};
    }
};

}  // namespace vxc
