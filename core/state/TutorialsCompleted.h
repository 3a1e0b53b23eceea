#pragma once
// The tutorial steps finished since the application started (or since the tutorial was last
// reset), in the order finished; an id may appear more than once. Never stored.

#include <vector>

#include "core/common/TutorialID.h"

namespace vxc {

struct TutorialsCompleted {
    static constexpr const char* LOG_PATCHING = "[TutorialsCompleted] Patching onboardingInfo";

    std::vector<TutorialID> CompletedTutorials;
    // From the server's onboarding reply; when true the tutorial is skipped.
    bool IsTutorialOnboarded = false;

    // Marks the account onboarded on the server (the PatchOnboardingInfo hook, no callbacks).
    void SendTutorialData() const;
};

}  // namespace vxc
