#pragma once
// Implemented by the screens that start payments. A handler is bound to
// TransactionEvents::OnTransactionSucceeded and OnTransactionFailed while it lives, hears every
// payment outcome and decides itself whether the kind concerns it.

#include "core/common/GlobalConstants.h"

namespace vxc {

class ITransactionHandler {
public:
    virtual ~ITransactionHandler() = default;

    virtual void OnTransactionSucceeded(GlobalConstants::TransactionType transactionType) = 0;
    virtual void OnTransactionFailed(GlobalConstants::TransactionType transactionType) = 0;
};

}  // namespace vxc
