/*
 * Removes the stored account entries one at a time: the record and the e-mail through
 * PrefsHandler, the password through SecureStorage. None of the three methods calls another, so
 * clearing everything takes all three calls.
 */
#include "core/PlayerOnboardData.h"

#include "core/GlobalConstants.h"
#include "core/PrefsHandler.h"
#include "core/SecureStorage.h"
#include "engine/Log.h"

namespace vxc {

void PlayerOnboardData::DeletePlayerOnboardData() {
    PrefsHandler::DeleteData(GlobalConstants::PrefKeyStorage::PLAYER_ONBOARD_KEY);
}

void PlayerOnboardData::DeleteEmailData() {
    PrefsHandler::DeleteData(GlobalConstants::PrefKeyStorage::EMAIL_KEY);
}

void PlayerOnboardData::DeletePasswordData() {
    // A failed removal is logged and not reported to the caller.
    if (!SecureStorage::Store().Remove(GlobalConstants::PrefKeyStorage::PASSWORD_KEY)) {
        engine::Debug::LogError(
            "[PlayerOnboardData] DeletePasswordData: the stored password could not be removed");
    }
}

}  // namespace vxc
