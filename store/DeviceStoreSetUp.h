#pragma once
// DeviceStoreSetUp: puts the development app store on this machine's "device": a DeviceStore that
// signs its receipts with the settings asset's StoreReceiptSigningKey and keeps its ledger of
// unfinished purchases in the data directory (LEDGER_FILE_NAME). Run once at boot, before the
// first TransactionManager starts. Without a key (or a readable settings asset) it logs the
// reason and installs nothing: the device then has no app store and sells no coin packs.

#include <memory>

#include "platform/purchasing/DeviceStore.h"

namespace vxc {

class DeviceStoreSetUp final {
public:
    DeviceStoreSetUp() = delete;

    static constexpr char LEDGER_FILE_NAME[] = "store-ledger.json";

    static std::shared_ptr<platform::purchasing::DeviceStore> Install(
        platform::purchasing::StoreKind kind = platform::purchasing::StoreKind::GooglePlay);
};

}  // namespace vxc
