#pragma once
// Purchasing: the framework's entry point. The device's app store is whatever DeviceStore the
// platform (the app, or a test) installed; without one, the store is unavailable, as on a
// device without an app store.
//
// Initialize hands the configuration and the listener to the store; the outcome reaches the
// listener on the main thread at a later drain of the engine's main-thread queue (OnInitialized,
// then the unfinished purchases delivered again, or OnInitializeFailed). The framework holds
// the listener weakly: a listener that is gone hears nothing. Main thread only.

#include <memory>

#include "platform/purchasing/ConfigurationBuilder.h"
#include "platform/purchasing/StoreListener.h"

namespace vxc::platform::purchasing {

class DeviceStore;

class Purchasing final {
public:
    Purchasing() = delete;

    static void Initialize(std::weak_ptr<IStoreListener> listener, const ConfigurationBuilder& builder);

    static void SetDeviceStore(std::shared_ptr<DeviceStore> store);
    static const std::shared_ptr<DeviceStore>& GetDeviceStore();

    static constexpr char MESSAGE_NO_STORE[] = "No app store on this device";
};

}  // namespace vxc::platform::purchasing
