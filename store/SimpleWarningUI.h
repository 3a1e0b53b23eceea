#pragma once
// SimpleWarningUI: a small warning panel that hides itself (it is not destroyed) on its close
// button. While it is enabled it listens to that button; when disabled, the listener goes.
//
// Template "PaymentFailedWarning": root "PaymentFailedWarning" with "Text" and "CloseButton".

#include <optional>

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Ref.h"
#include "engine/ui/Button.h"

namespace vxc {

class SimpleWarningUI : public engine::Component {
public:
    static constexpr char PAYMENT_FAILED_TEMPLATE[] = "PaymentFailedWarning";
    static constexpr char PAYMENT_FAILED_TEXT[] = "PAYMENT FAILED. PLEASE TRY AGAIN.";

    engine::Ref<engine::Button> closeButton;

    // Shows or hides the panel's own object.
    void Enable(bool enable);
    void OnCloseButtonClicked() { Enable(false); }

    // A panel under `parent` (named `name`), hidden until enabled.
    static SimpleWarningUI& Build(engine::GameObject& parent, const std::string& name,
                                  const std::string& text);
    static void RegisterTemplate();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    std::optional<engine::SubscriptionId> _listener;
};

}  // namespace vxc
