#pragma once
// A wallet payment's state: its recorded chain hash and when it was opened, submitted, approved
// or failed (none until then; ISO 8601 texts). The server spells the submission key
// "submited_at".

#include <optional>
#include <string>
#include <tuple>

#include "platform/json/Field.h"

namespace vxc {

struct TransactionHashResponse {
    std::optional<std::string> Uid;
    std::optional<std::string> TxType;
    std::optional<std::string> TxHash;
    int Amount = 0;
    std::optional<platform::json::TimePoint> CreatedAt;
    std::optional<platform::json::TimePoint> SubmittedAt;
    std::optional<platform::json::TimePoint> ApprovedAt;
    std::optional<platform::json::TimePoint> FailedAt;

    static constexpr auto Fields() {
        using namespace platform::json;
        return std::tuple{Field("uid", &TransactionHashResponse::Uid),
                          Field("tx_type", &TransactionHashResponse::TxType),
                          Field("tx_hash", &TransactionHashResponse::TxHash),
                          Field("amount", &TransactionHashResponse::Amount),
                          Field("created_at", &TransactionHashResponse::CreatedAt),
                          Field("submited_at", &TransactionHashResponse::SubmittedAt),
                          Field("approved_at", &TransactionHashResponse::ApprovedAt),
                          Field("failed_at", &TransactionHashResponse::FailedAt)};
    }
};

}  // namespace vxc
