#pragma once
// The handle of a listener. Removing it stops delivery: once Remove returns no callback of
// the listener starts, and none is still running unless Remove was called from inside
// that callback (see ListenerGate.h). Move-only; destroying a registration removes its
// listener, so keep it for as long as snapshots are wanted. An empty registration
// (default-constructed or moved from) removes nothing.

#include <functional>

namespace vxc::platform::docdb {

class ListenerRegistration {
public:
    ListenerRegistration() = default;
    // `remove` is called once, by the first Remove (or the destructor).
    explicit ListenerRegistration(std::function<void()> remove);
    ~ListenerRegistration();

    ListenerRegistration(ListenerRegistration&& other) noexcept;
    ListenerRegistration& operator=(ListenerRegistration&& other) noexcept;
    ListenerRegistration(const ListenerRegistration&) = delete;
    ListenerRegistration& operator=(const ListenerRegistration&) = delete;

    void Remove();
    // True until Remove; false for an empty registration.
    bool IsActive() const { return static_cast<bool>(_remove); }

private:
    std::function<void()> _remove;
};

}  // namespace vxc::platform::docdb
