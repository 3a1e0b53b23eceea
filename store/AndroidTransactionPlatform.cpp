#include "store/AndroidTransactionPlatform.h"

#include "platform/json/Mapper.h"
#include "store/ProductReceipt.h"
#include "store/ReceiptJsonData.h"
#include "store/ReceiptPayload.h"

namespace vxc {

std::shared_ptr<AndroidTransactionPlatform> AndroidTransactionPlatform::Create(
    AlienRarityStorage alienRarityStorage) {
    std::shared_ptr<AndroidTransactionPlatform> platform(
        new AndroidTransactionPlatform(std::move(alienRarityStorage)));
    platform->Init();
    return platform;
}

std::optional<std::string> AndroidTransactionPlatform::ReadPurchaseToken(const std::string& receipt) {
    auto envelope = platform::json::Read<ProductReceipt>(receipt);
    if (!envelope.HasValue()) return std::nullopt;
    auto payload = platform::json::Read<ReceiptPayload>(envelope.Value().Payload);
    if (!payload.HasValue()) return std::nullopt;
    auto data = platform::json::Read<ReceiptJsonData>(payload.Value().json);
    if (!data.HasValue() || data.Value().purchaseToken.empty()) return std::nullopt;
    return data.Value().purchaseToken;
}

engine::Task<void> AndroidTransactionPlatform::ConfirmWithServer(Product product) {
    auto self = shared_from_this();
    const std::optional<std::string> token = ReadPurchaseToken(product.Receipt);
    if (!token) {
        OnReceiptUnreadable();
        co_return;
    }
    bool confirmed = false;
    std::optional<std::string> refusal;
    try {
        // A named task: temporaries inside a co_await expression are not safe with this compiler.
        engine::Task<void> sent = APIManager::PurchaseOnGooglePlay(
            *token, product.Definition.Id, [&confirmed] { confirmed = true; },
            [&refusal](const std::string& message) { refusal = message; });
        co_await sent;
    } catch (const std::exception&) {
        refusal = ERROR_CONFIRMATION_FAILED;
    }
    if (confirmed && !refusal) {
        OnReceiptConfirmed(product);
    } else {
        OnReceiptRefused(refusal.value_or(ERROR_CONFIRMATION_FAILED));
    }
}

}  // namespace vxc
