/*
 * Logs first and then calls the server hook, so the log line appears even when no hook is
 * installed.
 */
#include "core/TutorialsCompleted.h"

#include "core/ServerCallHooks.h"
#include "engine/Log.h"

namespace vxc {

void TutorialsCompleted::SendTutorialData() const {
    engine::Debug::Log(LOG_PATCHING);
    if (ServerCallHooks::PatchOnboardingInfo) ServerCallHooks::PatchOnboardingInfo();
}

}  // namespace vxc
