/*
 * Starts the platform and confirms a purchase by taking the token out of its receipt and giving
 * SendReceipt a callable that makes the server call.
 */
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
    // Init runs only once a shared_ptr owns the object.
    platform->Init();
    return platform;
}

std::optional<std::string> AndroidTransactionPlatform::ReadPurchaseToken(const std::string& receipt) {
    auto envelope = platform::json::Read<ProductReceipt>(receipt);
    if (!envelope.HasValue()) return std::nullopt;
    // Each layer is JSON held as a string inside the layer before it, so each needs a read of its
    // own.
    auto payload = platform::json::Read<ReceiptPayload>(envelope.Value().Payload);
    if (!payload.HasValue()) return std::nullopt;
    auto data = platform::json::Read<ReceiptJsonData>(payload.Value().json);
    if (!data.HasValue() || data.Value().purchaseToken.empty()) return std::nullopt;
    return data.Value().purchaseToken;
}

engine::Task<void> AndroidTransactionPlatform::ConfirmWithServer(Product product) {
    const std::optional<std::string> token = ReadPurchaseToken(product.Receipt);
    // Without a token no request is made; the caller gets a task that is already complete.
    if (!token) {
        OnReceiptUnreadable(product);
        return engine::Task<void>::FromResult();
    }
    // Token and id are copied into the callable, so it does not depend on product, which is moved
    // away below.
    auto send = [token = *token, productId = product.Definition.Id](std::function<void()> onSuccess,
                                                                    OnError onError) {
        return APIManager::PurchaseOnGooglePlay(token, productId, std::move(onSuccess), std::move(onError));
    };
    return SendReceipt(std::move(product), std::move(send));
}

}  // namespace vxc
