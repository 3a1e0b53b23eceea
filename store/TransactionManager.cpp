/*
 * Owns the shared pointer to the store platform in use and fills it when the component starts. The
 * pointer lives in a function-local static, which Instance, SetInstance and Start all reach
 * through Current().
 */
#include "store/TransactionManager.h"

#include <exception>

#include "engine/Log.h"
#include "store/AndroidTransactionPlatform.h"

namespace vxc {

namespace {
std::shared_ptr<TransactionPlatform>& Current() {
    static std::shared_ptr<TransactionPlatform> platform;
    return platform;
}
}  // namespace

const std::shared_ptr<TransactionPlatform>& TransactionManager::Instance() { return Current(); }

void TransactionManager::SetInstance(std::shared_ptr<TransactionPlatform> platform) {
    Current() = std::move(platform);
}

void TransactionManager::Start() {
    // A table set before the start wins, and the asset is not read.
    if (!_alienRarityStorage) {
        try {
            _alienRarityStorage = AlienRarityStorage::Load();
        } catch (const std::exception& error) {
            engine::Debug::LogError(std::string("[TransactionManager] Start: ") + error.what());
            _alienRarityStorage = AlienRarityStorage();
        }
    }
    // The table is passed on from the member, which keeps its value. Replacing the pointer drops
    // only this reference; other holders keep the earlier platform alive.
    Current() = AndroidTransactionPlatform::Create(*_alienRarityStorage);
}

}  // namespace vxc
