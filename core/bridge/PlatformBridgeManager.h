#pragma once
// PlatformBridgeManager: component of the boot scene that publishes the platform bridge.
//
// When it starts it publishes its mobile bridge as Instance() in every build (the web bridge
// it holds is never published) and, when there is one, forwards the bridge's OnClipboardPaste
// and OnSignatureSuccess to its own events of the same names. Callers subscribe on Instance().
// Instance() is null before the start and reads null once the published bridge is destroyed.
// Main thread only.

#include "core/bridge/PlatformBridge.h"
#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Ref.h"

namespace vxc {

class PlatformBridgeManager : public engine::Component {
public:
    engine::Event<const std::string&> OnClipboardPaste;
    engine::Event<const std::string&> OnSignatureSuccess;

    static PlatformBridge* Instance() { return PublishedBridge().Get(); }

    // Designer-set bridges.
    void SetMobileBridge(engine::Ref<PlatformBridge> bridge) { _mobileBridge = std::move(bridge); }
    void SetWebGLBridge(engine::Ref<PlatformBridge> bridge) { _webglBridge = std::move(bridge); }

protected:
    void Start() override;
    void OnDestroy() override;

private:
    static engine::Ref<PlatformBridge>& PublishedBridge();

    engine::Ref<PlatformBridge> _mobileBridge;
    engine::Ref<PlatformBridge> _webglBridge;
    // Forwarders on the published bridge's events; removed only while the bridge lives.
    engine::SubscriptionId _pasteForward = 0;
    engine::SubscriptionId _signatureForward = 0;
};

}  // namespace vxc
