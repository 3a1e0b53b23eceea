/*
 * Holds the one installed store, sharing its ownership, and passes initialisation on to it.
 * Replacing the store does not carry over its listener or products.
 */
#include "platform/purchasing/Purchasing.h"

#include "engine/MainThreadQueue.h"
#include "platform/purchasing/DeviceStore.h"

namespace vxc::platform::purchasing {

namespace {
std::shared_ptr<DeviceStore>& Installed() {
    static std::shared_ptr<DeviceStore> store;
    return store;
}
}  // namespace

void Purchasing::Initialize(std::weak_ptr<IStoreListener> listener, const ConfigurationBuilder& builder) {
    if (Installed()) {
        Installed()->Initialize(std::move(listener), builder);
        return;
    }
    // Queued although the answer is already known, so the listener is never called inside
    // Initialize, with or without a store.
    engine::MainThreadQueue::Instance().Post([listener = std::move(listener)] {
        if (auto live = listener.lock())
            live->OnInitializeFailed(InitializationFailureReason::PurchasingUnavailable, MESSAGE_NO_STORE);
    });
}

void Purchasing::SetDeviceStore(std::shared_ptr<DeviceStore> store) { Installed() = std::move(store); }

const std::shared_ptr<DeviceStore>& Purchasing::GetDeviceStore() { return Installed(); }

}  // namespace vxc::platform::purchasing
