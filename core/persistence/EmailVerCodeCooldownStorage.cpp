/*
 * Looks up the wait for a send attempt in a table read from a named asset. Contains accepts an
 * entry that holds INVALID_PENALTY, whereas GetPenalty treats it as missing.
 */
#include "core/persistence/EmailVerCodeCooldownStorage.h"

#include "core/assets/Assets.h"
#include "engine/Log.h"

namespace vxc {

EmailVerCodeCooldownStorage EmailVerCodeCooldownStorage::Load() {
    return Assets::Load<EmailVerCodeCooldownStorage>(ASSET_NAME);
}

bool EmailVerCodeCooldownStorage::Contains(int key) const {
    return FindEntry(EmailCodeCooldownStorage, key) != nullptr;
}

int EmailVerCodeCooldownStorage::GetPenalty(int key) const {
    const int* penalty = FindEntry(EmailCodeCooldownStorage, key);
    if (penalty != nullptr && *penalty != INVALID_PENALTY) return *penalty;
    engine::Debug::LogError("[EmailVerCodeCooldownStorage " + _assetName +
                            "] Trying to get time penalty with attempt " + std::to_string(key) +
                            ", but it does not exist!");
    // The value is negative, so TryCreateCooldownTimer, which wants a penalty of 0 or more, ends
    // the cooldown.
    return INVALID_PENALTY;
}

}  // namespace vxc
