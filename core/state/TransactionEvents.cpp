/*
 * Forwards payment outcomes and wallet answers to their subscribers, one event for each raiser. No
 * raiser triggers another: passing on a transaction hash announces neither success nor failure, so
 * whoever raises the hash must raise the outcome separately.
 */
#include "core/state/TransactionEvents.h"

namespace vxc {

void TransactionEvents::OnMobileTransactionSucceededInvoke() { OnMobileTransactionSucceeded.Invoke(); }

void TransactionEvents::OnReceivedTransactionErrorInvoke(const std::string& error) {
    OnReceivedTransactionError.Invoke(error);
}

void TransactionEvents::OnReceivedUserAddressInvoke(const std::string& address) {
    OnReceivedUserAddress.Invoke(address);
}

void TransactionEvents::OnReceivedTransactionHashInvoke(const std::string& hash) {
    OnReceivedTransactionHash.Invoke(hash);
}

void TransactionEvents::OnTransactionSucceededInvoke(GlobalConstants::TransactionType txType) {
    OnTransactionSucceeded.Invoke(txType);
}

void TransactionEvents::OnTransactionFailedInvoke(GlobalConstants::TransactionType txType) {
    OnTransactionFailed.Invoke(txType);
}

}  // namespace vxc
