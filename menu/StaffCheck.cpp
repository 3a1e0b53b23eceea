/*
 * Compares the player's account name with the staff list, which is loaded at the first question
 * and kept for later ones.
 */
#include "menu/StaffCheck.h"

#include <algorithm>
#include <exception>
#include <string>

#include "core/state/LocalDataStorage.h"
#include "engine/Log.h"

namespace vxc {

bool StaffCheck::IsStaffAccount() {
    // The failure flag stops a new load on each call after one has failed; a list set later by the
    // holder still takes effect.
    if (!_staffDataStorage && !_loadFailed) {
        try {
            _staffDataStorage = StaffDataStorage::Load();
        } catch (const std::exception& error) {
            _loadFailed = true;
            engine::Debug::LogError(std::string("[StaffCheck] the staff list cannot be read: ") +
                                    error.what());
        }
    }
    if (!_staffDataStorage) return false;
    LocalDataStorage* storage = LocalDataStorage::Instance();
    if (storage == nullptr || !storage->PlayerData || !storage->PlayerData->GetPlayerOnboardData())
        return false;
    const auto& name = storage->PlayerData->GetPlayerOnboardData()->Name();
    // A record without a name cannot match, so it counts as not staff.
    if (!name) return false;
    const auto staff = _staffDataStorage->GetAllMemberWithPrivilege(GlobalConstants::UserType::Staff);
    return std::find(staff.begin(), staff.end(), *name) != staff.end();
}

}  // namespace vxc
