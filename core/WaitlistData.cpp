/*
 * Removes the stored matchmaking reply; being static, it leaves a Match held in memory untouched.
 */
#include "core/WaitlistData.h"

#include "core/GlobalConstants.h"
#include "core/PrefsHandler.h"

namespace vxc {

void WaitlistData::DeleteWaitlistData() {
    PrefsHandler::DeleteData(GlobalConstants::PrefKeyStorage::WAITLIST_KEY);
}

}  // namespace vxc
