#pragma once
// The server calls that core code makes. Core cannot reach the server-call facade (it sits
// above core), so the facade installs these when it is set up; until then a call does nothing.
// Main thread only.

#include <functional>

namespace vxc {

struct ServerCallHooks {
    // Marks the signed-in account onboarded on the server, with no callbacks.
    static inline std::function<void()> PatchOnboardingInfo;
};

}  // namespace vxc
