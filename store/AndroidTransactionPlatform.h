#pragma once
// AndroidTransactionPlatform: the store platform of the phone build (the one TransactionManager
// makes): coin packs through Google Play, confirmed by the game server with the purchase token;
// everything else as StoreTransactionPlatform.
//
// Confirmation of a purchase: the receipt is read in three layers (ProductReceipt, its Payload as
// ReceiptPayload, that record's json as ReceiptJsonData); PurchaseOnGooglePlay then sends the
// product's store id (not the purchase data's productId) and the purchaseToken. A layer that does
// not read, or a missing token, is an unreadable receipt.

#include <memory>

#include "store/StoreTransactionPlatform.h"

namespace vxc {

class AndroidTransactionPlatform : public StoreTransactionPlatform {
public:
    // Builds the platform and starts its store initialisation without waiting for it.
    static std::shared_ptr<AndroidTransactionPlatform> Create(AlienRarityStorage alienRarityStorage);

    // The purchase token of a Google Play receipt envelope; none when a layer does not read or
    // the token is missing.
    static std::optional<std::string> ReadPurchaseToken(const std::string& receipt);

protected:
    using StoreTransactionPlatform::StoreTransactionPlatform;
    engine::Task<void> ConfirmWithServer(Product product) override;
};

}  // namespace vxc
