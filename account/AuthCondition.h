#pragma once
// AuthCondition: base of every sign-in and onboarding panel with a continue button.
// AreConditionsMet runs the panel's checks and its server request (CheckServerAuth); true lets the
// flow move on. SetContinueBtn enables or disables the button component (a disabled one ignores
// taps).

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Task.h"
#include "engine/ui/Button.h"

namespace vxc {

class AuthCondition : public engine::Component {
public:
    void SetContinueButton(engine::Button* button) { _continueBtn = button; }
    engine::Button* ContinueBtn() const { return _continueBtn.Get(); }

    virtual engine::Task<bool> AreConditionsMet() = 0;
    virtual engine::Task<bool> CheckServerAuth() = 0;
    virtual void SetContinueBtn(bool state) {
        if (engine::Button* button = _continueBtn.Get()) button->SetEnabled(state);
    }

private:
    engine::Ref<engine::Button> _continueBtn;
};

}  // namespace vxc
