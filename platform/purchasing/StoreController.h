#pragma once
// IStoreController: what the game may ask of an initialised store: its product collection,
// a purchase by store id, and the confirmation of a purchase that the listener left pending.

#include <string>
#include <string_view>
#include <vector>

#include "platform/purchasing/Product.h"

namespace vxc::platform::purchasing {

class IStoreController {
public:
    virtual ~IStoreController() = default;

    // The products of the configuration that the store knows, in the configuration's order.
    virtual const std::vector<Product>& Products() const = 0;
    // Null when the store has no product of that id.
    virtual const Product* FindProduct(std::string_view id) const = 0;

    // Starts a purchase; the outcome reaches the listener later (ProcessPurchase or
    // OnPurchaseFailed), never during this call.
    virtual void InitiatePurchase(const std::string& productId) = 0;
    // Finishes a purchase that ProcessPurchase answered with Pending (by its transaction id);
    // unknown or finished purchases are ignored.
    virtual void ConfirmPendingPurchase(const Product& product) = 0;
};

}  // namespace vxc::platform::purchasing
