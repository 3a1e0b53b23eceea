#pragma once
// Outcomes of coin and wallet payments, and the hosting page's answers during a wallet payment.
// Raisers are the store platforms and the platform bridge; listeners are the screens and
// popups that started a payment. Main thread only.
//
// Each event calls its handlers in subscription order over the list as it was when the raise
// began: a handler added during a raise first hears the next one, and a handler removed
// during a raise is skipped (its owner may be gone). Subscribe through engine::Subscription so
// a listener is removed when it is destroyed; a raw Subscribe stays until Unsubscribe.

#include <string>

#include "core/common/GlobalConstants.h"
#include "engine/Event.h"

namespace vxc {

class TransactionEvents final {
public:
    TransactionEvents() = delete;

    static inline engine::Event<> OnMobileTransactionSucceeded;
    static inline engine::Event<const std::string&> OnReceivedTransactionError;
    static inline engine::Event<const std::string&> OnReceivedUserAddress;
    static inline engine::Event<const std::string&> OnReceivedTransactionHash;
    static inline engine::Event<GlobalConstants::TransactionType> OnTransactionSucceeded;
    static inline engine::Event<GlobalConstants::TransactionType> OnTransactionFailed;

    // Each raiser does nothing without subscribers.
    static void OnMobileTransactionSucceededInvoke();
    static void OnReceivedTransactionErrorInvoke(const std::string& error);
    static void OnReceivedUserAddressInvoke(const std::string& address);
    static void OnReceivedTransactionHashInvoke(const std::string& hash);
    static void OnTransactionSucceededInvoke(GlobalConstants::TransactionType txType);
    static void OnTransactionFailedInvoke(GlobalConstants::TransactionType txType);
};

}  // namespace vxc
