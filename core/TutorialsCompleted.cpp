#include "core/TutorialsCompleted.h"

#include "core/APIManager.h"
#include "engine/Log.h"

namespace vxc {

void TutorialsCompleted::SendTutorialData() const {
    engine::Debug::Log(LOG_PATCHING);
    APIManager::PatchOnboardingInfo();
}

}  // namespace vxc
