#pragma once
// ForgotPasswordPopup: the first popup of the password reset: the player's e-mail, sent to the
// server so it mails a reset code. An address that is no e-mail shows the error text and sends
// nothing. While the request runs the close, confirm and code buttons are not interactable; on
// success the popup hands over to the change-password popup (under the same parent), on an error
// the Error popup shows the text. The code button goes straight to the change-password popup
// (the player already holds a code). Opened by the e-mail login panel and the settings screen.
//
// Template "ForgotPasswordPopup": "Email" (input field), "EmailSent", "ErrorText" (hidden texts),
// "CloseButton", "ConfirmButton", "CodeButton".

#include <string>

#include "core/screens/Popup.h"
#include "engine/Ref.h"
#include "engine/Task.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"

namespace vxc {

class ForgotPasswordPopup : public Popup {
public:
    static constexpr char TEMPLATE_NAME[] = "ForgotPasswordPopup";

    void SetWidgets(engine::InputField* email, engine::GameObject* emailSent, engine::GameObject* errorText,
                    engine::Button* closeButton, engine::Button* confirmButton, engine::Button* codeButton);
    void SetChangePasswordPopup(std::string templateName) { _changePasswordPopup = std::move(templateName); }

    engine::Task<void> SendVerificationEmail();
    void ChangePassword();

    static void RegisterTemplate();
    // The two reset popups show one at a time: a new one closes the other reset popups that
    // share its parent.
    static void CloseOtherResetPopups(engine::GameObject& popup);

protected:
    void Awake() override;

private:
    void SetButtonsInteractable(bool interactable);

    std::string _changePasswordPopup;
    engine::Ref<engine::InputField> _emailInputField;
    engine::Ref<engine::GameObject> _emailSent;
    engine::Ref<engine::GameObject> _errorText;
    engine::Ref<engine::Button> _closeButton;
    engine::Ref<engine::Button> _confirmButton;
    engine::Ref<engine::Button> _codeButton;
};

}  // namespace vxc
