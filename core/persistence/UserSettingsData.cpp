/*
 * Moves the player's settings between memory and the preference store as one record, with loading,
 * saving and deleting under the same key so that they meet the same entry. A change made through
 * the setter lasts only after a save.
 */
#include "core/persistence/UserSettingsData.h"

#include "core/common/GlobalConstants.h"
#include "core/persistence/PrefsHandler.h"

namespace vxc {

UserSettingsData UserSettingsData::LoadUserSettingsData() {
    return PrefsHandler::LoadData<UserSettingsData>(GlobalConstants::PrefKeyStorage::USER_SETTINGS_KEY);
}

void UserSettingsData::SaveUserSettingsData() const {
    PrefsHandler::SaveData(GlobalConstants::PrefKeyStorage::USER_SETTINGS_KEY, *this);
}

void UserSettingsData::DeleteUserSettingsData() const {
    PrefsHandler::DeleteData(GlobalConstants::PrefKeyStorage::USER_SETTINGS_KEY);
}

void UserSettingsData::SetUserSettingsData(bool isMusicOn, bool discountPopupNoticeTurnedOff) {
    IsMusicOn = isMusicOn;
    DiscountPopupNoticeTurnedOff = discountPopupNoticeTurnedOff;
}

}  // namespace vxc
