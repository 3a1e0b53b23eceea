#pragma once
// APIManager: the one way to the game server. Until the server-call facade lands, the calls
// the client state makes go to handlers that the facade (or a test) installs; without a
// handler a call does nothing.

#include <functional>

namespace vxc {

class APIManager final {
public:
    APIManager() = delete;

    // Marks the signed-in account onboarded on the server.
    static void PatchOnboardingInfo();

    // Null removes the handler.
    static void SetPatchOnboardingInfoHandler(std::function<void()> handler);
};

}  // namespace vxc
