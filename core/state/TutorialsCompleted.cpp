/*
 * Logs, then asks the server to patch the onboarding info, provided that hook is installed.
 */
#include "core/state/TutorialsCompleted.h"

#include "core/common/ServerCallHooks.h"
#include "engine/Log.h"

namespace vxc {

void TutorialsCompleted::SendTutorialData() const {
    engine::Debug::Log(LOG_PATCHING);
    if (ServerCallHooks::PatchOnboardingInfo) ServerCallHooks::PatchOnboardingInfo();
}

}  // namespace vxc
