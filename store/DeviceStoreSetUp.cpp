/*
 * Loads the settings, builds a DeviceStore from them and registers it with Purchasing; a missing
 * key or a thrown std::exception ends in a logged error and a null result.
 */
#include "store/DeviceStoreSetUp.h"

#include <exception>

#include "core/assets/VXCSettings.h"
#include "engine/Application.h"
#include "engine/Log.h"
#include "platform/purchasing/Purchasing.h"

namespace vxc {

std::shared_ptr<platform::purchasing::DeviceStore> DeviceStoreSetUp::Install(
    platform::purchasing::StoreKind kind) {
    constexpr char PREFIX[] = "[DeviceStoreSetUp] Install: ";
    try {
        const VXCSettings settings = VXCSettings::Load();
        // Checked before anything is built, so a store without a signing key is never registered.
        if (settings.StoreReceiptSigningKey().empty()) {
            engine::Debug::LogError(std::string(PREFIX) + "StoreReceiptSigningKey is not set; no app store");
            return nullptr;
        }
        platform::purchasing::DeviceStoreOptions options;
        options.Kind = kind;
        options.SigningKey = settings.StoreReceiptSigningKey();
        options.LedgerPath = engine::Application::PersistentDataPath() / LEDGER_FILE_NAME;
        auto store = std::make_shared<platform::purchasing::DeviceStore>(std::move(options));
        // Comes last, so an exception while loading the settings or building the store leaves
        // Purchasing as it was.
        platform::purchasing::Purchasing::SetDeviceStore(store);
        return store;
    } catch (const std::exception& error) {
        engine::Debug::LogError(std::string(PREFIX) + error.what());
        return nullptr;
    }
}

}  // namespace vxc
