#pragma once
// StaffCheck: whether the signed-in player is staff: the designer-set staff list (read from its
// asset when the holder set none; an unreadable asset is logged once and counts as no staff) names
// the account record's Name.

#include <optional>

#include "core/assets/StaffDataStorage.h"

namespace vxc {

class StaffCheck {
public:
    void SetStaffDataStorage(StaffDataStorage storage) { _staffDataStorage = std::move(storage); }
    bool IsStaffAccount();

private:
    std::optional<StaffDataStorage> _staffDataStorage;
    bool _loadFailed = false;
};

}  // namespace vxc
