/*
 * Confirms an App Store purchase by unpacking the product's receipt and giving the base class a
 * function that sends it. Create is the way in, and ConfirmWithServer supplies the part that is
 * particular to this store.
 */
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
    auto envelope = platform::json::Read<ProductReceipt>(product.Receipt);
    if (!envelope.HasValue()) {
        OnReceiptUnreadable(product);
        // The failure has gone to OnReceiptUnreadable, so the caller gets a task that is already
        // complete.
        return engine::Task<void>::FromResult();
    }
    // The lambda owns copies of the three values, since product itself is moved into SendReceipt
    // below.
    auto send = [receiptData = envelope.Value().Payload, productId = product.Definition.Id,
                 transactionId = product.TransactionId](std::function<void()> onSuccess, OnError onError) {
        return APIManager::PurchaseOnAppStore(receiptData, productId, transactionId, std::move(onSuccess),
                                              std::move(onError));
    };
    return SendReceipt(std::move(product), std::move(send));
}

}  // namespace vxc
