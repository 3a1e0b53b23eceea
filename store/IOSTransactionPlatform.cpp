#include "store/IOSTransactionPlatform.h"

#include "platform/json/Mapper.h"
#include "store/ProductReceipt.h"

namespace vxc {

std::shared_ptr<IOSTransactionPlatform> IOSTransactionPlatform::Create(
    AlienRarityStorage alienRarityStorage) {
    std::shared_ptr<IOSTransactionPlatform> platform(
        new IOSTransactionPlatform(std::move(alienRarityStorage)));
    platform->Init();
    return platform;
}

engine::Task<void> IOSTransactionPlatform::ConfirmWithServer(Product product) {
    auto self = shared_from_this();
    auto envelope = platform::json::Read<ProductReceipt>(product.Receipt);
    if (!envelope.HasValue()) {
        OnReceiptUnreadable();
        co_return;
    }
    bool confirmed = false;
    std::optional<std::string> refusal;
    try {
        // A named task: temporaries inside a co_await expression are not safe with this compiler.
        engine::Task<void> sent = APIManager::PurchaseOnAppStore(
            envelope.Value().Payload, product.Definition.Id, product.TransactionId,
            [&confirmed] { confirmed = true; },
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
