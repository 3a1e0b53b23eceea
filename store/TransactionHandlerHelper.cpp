/*
 * Connects transaction handlers to the two outcome events and remembers the subscription ids,
 * which are needed to disconnect them. A process-wide table maps each handler's address to its id
 * pairs, one pair for each binding. Binding appends a pair, and unbinding takes the newest one off
 * again.
 */
#include "store/TransactionHandlerHelper.h"

#include <map>
#include <utility>
#include <vector>

#include "core/state/TransactionEvents.h"

namespace vxc {

namespace {
using Binding = std::pair<engine::SubscriptionId, engine::SubscriptionId>;
// Built on first use, so a handler created during static initialisation finds the table ready.
std::map<const ITransactionHandler*, std::vector<Binding>>& Bindings() {
    static std::map<const ITransactionHandler*, std::vector<Binding>> bindings;
    return bindings;
}
}  // namespace

void TransactionHandlerHelper::BindTransactionEvents(ITransactionHandler* handler) {
    if (handler == nullptr) return;
    // Both callbacks hold the bare handler pointer, so the handler must be unbound as often as it
    // was bound before it is destroyed; otherwise the next event calls a dead object.
    auto succeeded = TransactionEvents::OnTransactionSucceeded.Subscribe(
        [handler](GlobalConstants::TransactionType type) { handler->OnTransactionSucceeded(type); });
    auto failed = TransactionEvents::OnTransactionFailed.Subscribe(
        [handler](GlobalConstants::TransactionType type) { handler->OnTransactionFailed(type); });
    Bindings()[handler].emplace_back(succeeded, failed);
}

void TransactionHandlerHelper::UnbindTransactionEvents(ITransactionHandler* handler) {
    auto found = Bindings().find(handler);
    if (found == Bindings().end()) return;
    // The vector cannot be empty here, because an entry is erased with its last pair. The ids are
    // copied out before pop_back destroys the pair.
    auto [succeeded, failed] = found->second.back();
    TransactionEvents::OnTransactionSucceeded.Unsubscribe(succeeded);
    TransactionEvents::OnTransactionFailed.Unsubscribe(failed);
    found->second.pop_back();
    // Without this, back() would later run on an empty vector, and a new handler at the same
    // address would meet an old entry.
    if (found->second.empty()) Bindings().erase(found);
}

int TransactionHandlerHelper::BindingCount(const ITransactionHandler* handler) {
    auto found = Bindings().find(handler);
    return found == Bindings().end() ? 0 : static_cast<int>(found->second.size());
}

}  // namespace vxc
