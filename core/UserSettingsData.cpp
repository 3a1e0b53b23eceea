/*
 * Reads the settings record through PrefsHandler under its own preference key.
 */
#include "core/UserSettingsData.h"

#include "core/GlobalConstants.h"
#include "core/PrefsHandler.h"

namespace vxc {

UserSettingsData UserSettingsData::LoadUserSettingsData() {
    return PrefsHandler::LoadData<UserSettingsData>(GlobalConstants::PrefKeyStorage::USER_SETTINGS_KEY);
}

}  // namespace vxc
