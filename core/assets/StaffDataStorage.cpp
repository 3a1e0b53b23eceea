/*
 * Loads the staff table and collects names by privilege; a privilege nobody holds gives an empty
 * list, and a repeated name appears once per matching entry.
 */
#include "core/assets/StaffDataStorage.h"

#include "core/assets/Assets.h"

namespace vxc {

StaffDataStorage StaffDataStorage::Load() { return Assets::Load<StaffDataStorage>(ASSET_NAME); }

std::vector<std::string> StaffDataStorage::GetAllMemberWithPrivilege(
    GlobalConstants::UserType privilege) const {
    std::vector<std::string> members;
    for (const auto& entry : StaffMemberPrivilege) {
        if (entry.Value == privilege) members.push_back(entry.Key);
    }
    return members;
}

}  // namespace vxc
