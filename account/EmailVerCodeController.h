#pragma once
// EmailVerCodeController: on the resend button of a code page. Each time it is enabled (the page
// shows) the button is locked; the page's own once-a-second refresh unlocks it when no cooldown
// runs, so a page that shows never offers a resend before it has read the cooldown.

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace vxc {

class EmailVerCodeController : public engine::Component {
public:
    // Designer set-up.
    void SetWidgets(engine::Text* resendCodeString, engine::Button* resendCodeButton) {
        _resendCodeString = resendCodeString;
        _resendCodeButton = resendCodeButton;
    }
    int AttemptsDone() const { return _attemptsDone; }

protected:
    void OnEnable() override {
        if (engine::Button* button = _resendCodeButton.Get()) button->SetInteractable(false);
    }

private:
    engine::Ref<engine::Text> _resendCodeString;
    engine::Ref<engine::Button> _resendCodeButton;
    int _attemptsDone = 0;
};

}  // namespace vxc
