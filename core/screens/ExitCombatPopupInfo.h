#pragma once
// The designer table of exit-combat popup texts by the reason the combat ended (asset
// "ExitCombatPopupInfo"); it is expected to hold all six reasons.

#include <tuple>

#include "core/assets/DesignerTable.h"
#include "core/common/GlobalConstants.h"
#include "core/screens/ExitCombatPopupTexts.h"
#include "platform/json/Field.h"

namespace vxc {

class ExitCombatPopupInfo {
public:
    static constexpr char ASSET_NAME[] = "ExitCombatPopupInfo";

    DesignerTable<GlobalConstants::ExitCombatPopupReason, ExitCombatPopupTexts> ExitCombatPopupDetails;

    // Throws AssetError when the asset cannot be read.
    static ExitCombatPopupInfo Load();

    // The reason's texts; both texts empty when the table lacks the reason.
    ExitCombatPopupTexts GetDescription(GlobalConstants::ExitCombatPopupReason key) const;

    static constexpr auto Fields() {
        return std::tuple{
            platform::json::Field("ExitCombatPopupDetails", &ExitCombatPopupInfo::ExitCombatPopupDetails)};
    }
};

}  // namespace vxc
