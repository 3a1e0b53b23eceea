#pragma once
// Why the store did not initialise or did not sell, and what the listener answers to a delivered
// purchase.

namespace vxc::platform::purchasing {

enum class InitializationFailureReason { PurchasingUnavailable, NoProductsAvailable, AppNotKnown };

enum class PurchaseFailureReason {
    PurchasingUnavailable,
    ExistingPurchasePending,
    ProductUnavailable,
    SignatureInvalid,
    UserCancelled,
    PaymentDeclined,
    DuplicateTransaction,
    Unknown,
};

// Complete: the store may forget the purchase. Pending: the store keeps it as unfinished (and
// delivers it again at the next initialisation) until ConfirmPendingPurchase.
enum class PurchaseProcessingResult { Complete, Pending };

const char* ToString(InitializationFailureReason reason);
const char* ToString(PurchaseFailureReason reason);

}  // namespace vxc::platform::purchasing
