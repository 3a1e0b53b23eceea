/*
 * Describes one product's details as plain members, with Fields tying each to the JSON key of the
 * same spelling, underscores included.
 */
#pragma once
// The layout of ReceiptPayload::skuDetails (declared; the client does not read it).

#include <cstdint>
#include <string>
#include <tuple>

#include "platform/json/Field.h"

namespace vxc {

struct ReceiptSkuDetail {
    std::string productId;
    std::string type;
    std::string title;
    std::string name;
    std::string description;
    std::string price;
    // Millionths of the currency unit, so 4.99 is 4990000. A signed 32-bit number would end near
    // 2147 units, too little for many currencies.
    std::int64_t price_amount_micros = 0;
    std::string price_currency_code;

    static constexpr auto Fields() {
        using platform::json::Field;
        using R = ReceiptSkuDetail;
        return std::tuple{Field("productId", &R::productId),
                          Field("type", &R::type),
                          Field("title", &R::title),
                          Field("name", &R::name),
                          Field("description", &R::description),
                          Field("price", &R::price),
                          Field("price_amount_micros", &R::price_amount_micros),
                          Field("price_currency_code", &R::price_currency_code)};
    }
};

}  // namespace vxc
