/*
 * Runs a stored removal action at most once, whether Remove, destruction or assignment over the
 * handle sets it off.
 */
#include "platform/docdb/ListenerRegistration.h"

#include <utility>

namespace vxc::platform::docdb {

ListenerRegistration::ListenerRegistration(std::function<void()> remove) : _remove(std::move(remove)) {}

ListenerRegistration::~ListenerRegistration() { Remove(); }

ListenerRegistration::ListenerRegistration(ListenerRegistration&& other) noexcept
    : _remove(std::exchange(other._remove, nullptr)) {}

ListenerRegistration& ListenerRegistration::operator=(ListenerRegistration&& other) noexcept {
    if (this != &other) {
        Remove();
        _remove = std::exchange(other._remove, nullptr);
    }
    return *this;
}

void ListenerRegistration::Remove() {
    // The member is emptied before the call, so a removal action that reaches Remove again finds
    // nothing to run.
    auto remove = std::exchange(_remove, nullptr);
    if (remove) remove();
}

}  // namespace vxc::platform::docdb
