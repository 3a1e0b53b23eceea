/*
 * Maps the server's JSON reply onto members through the key table in Fields(), where a member's
 * name may differ from its key but the key text must match what the server sends.
 */
#pragma once
// A confirmed shop-item investment and its state (date-times none until reached; ISO 8601
// texts). The server spells the submission key "submited_at".

#include <optional>
#include <string>
#include <tuple>

#include "platform/json/Field.h"

namespace vxc {

struct ConfirmShopItemInvestmentResponse {
    std::optional<std::string> Uid;
    std::optional<std::string> Message;
    std::optional<std::string> TxType;
    // Not optional, unlike the members around it: it starts at 0, so a 0 here does not by itself
    // show that the server sent an amount.
    int Amount = 0;
    std::optional<platform::json::TimePoint> CreatedAt;
    std::optional<platform::json::TimePoint> SubmitedAt;
    // Nothing in the record ties approval and failure together, so test each for a value before
    // reading it.
    std::optional<platform::json::TimePoint> ApprovedAt;
    std::optional<platform::json::TimePoint> FailedAt;

    static constexpr auto Fields() {
        using namespace platform::json;
        return std::tuple{Field("uid", &ConfirmShopItemInvestmentResponse::Uid),
                          Field("message", &ConfirmShopItemInvestmentResponse::Message),
                          Field("tx_type", &ConfirmShopItemInvestmentResponse::TxType),
                          Field("amount", &ConfirmShopItemInvestmentResponse::Amount),
                          Field("created_at", &ConfirmShopItemInvestmentResponse::CreatedAt),
                          Field("submited_at", &ConfirmShopItemInvestmentResponse::SubmitedAt),
                          Field("approved_at", &ConfirmShopItemInvestmentResponse::ApprovedAt),
                          Field("failed_at", &ConfirmShopItemInvestmentResponse::FailedAt)};
    }
};

}  // namespace vxc
