#pragma once
// IOSTransactionPlatform: the store platform of an iOS build: as the Android platform, except
// that a purchase is confirmed with the App Store receipt. The envelope's Payload is the receipt
// data, sent unchanged with the product's store id and the framework's transaction id of the
// purchase (not the envelope's TransactionID; an empty one is sent empty). An envelope that does
// not read is an unreadable receipt; an empty receipt data is refused by the service before
// anything is sent, with the service's text.

#include <memory>

#include "store/StoreTransactionPlatform.h"

namespace vxc {

class IOSTransactionPlatform : public StoreTransactionPlatform {
public:
    static std::shared_ptr<IOSTransactionPlatform> Create(AlienRarityStorage alienRarityStorage);

protected:
    using StoreTransactionPlatform::StoreTransactionPlatform;
    engine::Task<void> ConfirmWithServer(Product product) override;
};

}  // namespace vxc
