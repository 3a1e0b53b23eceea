/*
 * Keeps one replaceable handler in a function-local static and forwards the onboarding call to it.
 */
#include "core/APIManager.h"

#include <utility>

namespace vxc {
namespace {

std::function<void()>& PatchOnboardingInfoHandler() {
    static std::function<void()> handler;
    return handler;
}

}  // namespace

void APIManager::PatchOnboardingInfo() {
    // Calls a copy, so a handler that replaces or removes itself stays alive until it returns.
    if (auto handler = PatchOnboardingInfoHandler()) handler();
}

void APIManager::SetPatchOnboardingInfoHandler(std::function<void()> handler) {
    PatchOnboardingInfoHandler() = std::move(handler);
}

}  // namespace vxc
