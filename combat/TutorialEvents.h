#pragma once
// TutorialEvents: the tutorial's hub for a chargeable action becoming ready, for overlays that
// wait for it. Main thread only.

#include "engine/Event.h"

namespace vxc {

class TutorialEvents final {
public:
    TutorialEvents() = delete;

    static inline engine::Event<> OnChargeableReady;

    // Does nothing without subscribers.
    static void OnChargeableReadyInvoke() { OnChargeableReady.Invoke(); }
};

}  // namespace vxc
