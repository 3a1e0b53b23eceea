#pragma once
// The designer table of staff members: player name to privilege (asset "StaffDataStorage").

#include <string>
#include <tuple>
#include <vector>

#include "core/assets/DesignerTable.h"
#include "core/common/GlobalConstants.h"
#include "platform/json/Field.h"

namespace vxc {

class StaffDataStorage {
public:
    static constexpr char ASSET_NAME[] = "StaffDataStorage";

    DesignerTable<std::string, GlobalConstants::UserType> StaffMemberPrivilege;

    // Throws AssetError when the asset cannot be read.
    static StaffDataStorage Load();

    // A new list of the names with that privilege, in table order.
    std::vector<std::string> GetAllMemberWithPrivilege(GlobalConstants::UserType privilege) const;

    static constexpr auto Fields() {
        return std::tuple{
            platform::json::Field("StaffMemberPrivilege", &StaffDataStorage::StaffMemberPrivilege)};
    }
};

}  // namespace vxc
