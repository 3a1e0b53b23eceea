/*
 * Loads the designer table and looks up the texts for one reason.
 */
#include "core/screens/ExitCombatPopupInfo.h"

#include "core/assets/Assets.h"

namespace vxc {

ExitCombatPopupInfo ExitCombatPopupInfo::Load() { return Assets::Load<ExitCombatPopupInfo>(ASSET_NAME); }

ExitCombatPopupTexts ExitCombatPopupInfo::GetDescription(GlobalConstants::ExitCombatPopupReason key) const {
    // FindEntry yields null for a reason the table lacks. The texts are returned by value, so they
    // stay valid after the table is gone.
    const auto* texts = FindEntry(ExitCombatPopupDetails, key);
    return texts != nullptr ? *texts : ExitCombatPopupTexts{};
}

}  // namespace vxc
