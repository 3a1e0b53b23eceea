/*
 * Publishes the mobile bridge through one static reference and relays two of its events. Start
 * keeps the subscription ids that OnDestroy needs to remove the relays.
 */
#include "core/bridge/PlatformBridgeManager.h"

namespace vxc {

engine::Ref<PlatformBridge>& PlatformBridgeManager::PublishedBridge() {
    static engine::Ref<PlatformBridge> bridge;
    return bridge;
}

void PlatformBridgeManager::Start() {
    // Runs before the null check, so a manager without a bridge also replaces what was published
    // earlier.
    PublishedBridge() = _mobileBridge;
    PlatformBridge* bridge = _mobileBridge.Get();
    if (bridge == nullptr) return;
    _pasteForward = bridge->OnClipboardPaste.Subscribe(
        [this](const std::string& text) { OnClipboardPaste.Invoke(text); });
    _signatureForward = bridge->OnSignatureSuccess.Subscribe(
        [this](const std::string& result) { OnSignatureSuccess.Invoke(result); });
}

void PlatformBridgeManager::OnDestroy() {
    if (PlatformBridge* bridge = _mobileBridge.Get()) {
        // The forwarders capture this manager, so they must not outlive it on a living bridge.
        bridge->OnClipboardPaste.Unsubscribe(_pasteForward);
        bridge->OnSignatureSuccess.Unsubscribe(_signatureForward);
    }
}

}  // namespace vxc
