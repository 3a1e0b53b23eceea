#pragma once
// TransactionHandlerHelper: binds a handler's two operations to TransactionEvents'
// OnTransactionSucceeded and OnTransactionFailed, and removes them again. A handler bound twice
// hears each outcome twice; each unbinding removes one binding. Handlers bind when their object
// is created and unbind when it is destroyed. Main thread only.

#include "core/common/ITransactionHandler.h"

namespace vxc {

class TransactionHandlerHelper final {
public:
    TransactionHandlerHelper() = delete;

    static void BindTransactionEvents(ITransactionHandler* handler);
    static void UnbindTransactionEvents(ITransactionHandler* handler);
    // Bindings the handler holds now.
    static int BindingCount(const ITransactionHandler* handler);
};

}  // namespace vxc
