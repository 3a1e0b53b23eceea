#pragma once
// IStoreListener: the game's side of the purchasing framework. Every call comes on the main
// thread, from the engine loop, never from inside a call of the game into the framework.

#include <memory>
#include <string>

#include "platform/purchasing/FailureReasons.h"
#include "platform/purchasing/Product.h"

namespace vxc::platform::purchasing {

class IStoreController;

class IStoreListener {
public:
    virtual ~IStoreListener() = default;

    // The listener may keep the controller as long as it likes.
    virtual void OnInitialized(const std::shared_ptr<IStoreController>& controller) = 0;
    virtual void OnInitializeFailed(InitializationFailureReason reason, const std::string& message) = 0;
    // A paid purchase (new, or unfinished and delivered again); `product` carries its receipt.
    virtual PurchaseProcessingResult ProcessPurchase(const Product& product) = 0;
    virtual void OnPurchaseFailed(const Product& product, PurchaseFailureReason reason,
                                  const std::string& description) = 0;
};

}  // namespace vxc::platform::purchasing
