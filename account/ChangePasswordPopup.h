#pragma once
// ChangePasswordPopup: the second popup of the password reset: the mailed code and the new password
// twice. Checks in order, the first failure shown in the error text: code, password and
// confirmation filled, the two equal, the confirmation of 8 characters or more. While the request
// runs the close, continue and no-code buttons are not interactable. Success shows the changed
// page; an error shows "WRONG CODE" when its text names "wrong_code", else
// ERROR_RESET_PASSWORD_SUBMIT. The no-code button goes back to the forgot-password popup (under
// the same parent).
//
// Template "ChangePasswordPopup": "PasswordInputPage" ("Code", "NewPassword", "NewPasswordConfirm"
// (input fields), "ErrorText", "ContinueButton", "NoCodeButton"), "PasswordChangedPage"
// ("Message"), "CloseButton".

#include <string>

#include "core/screens/Popup.h"
#include "engine/Ref.h"
#include "engine/Task.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"

namespace vxc {

class ChangePasswordPopup : public Popup {
public:
    static constexpr char TEMPLATE_NAME[] = "ChangePasswordPopup";
    static constexpr char ERROR_EMPTY_VERIFICATION_CODE[] = "PLEASE FILL OUT VERIFICATION CODE";
    static constexpr char ERROR_WRONG_VERIFICATION_CODE[] = "INVALID CODE";
    static constexpr char ERROR_EMPTY_PASSWORD[] = "PLEASE FILL OUT PASSWORD";
    static constexpr char ERROR_EMPTY_PASSWORD_CONFIRM[] = "PLEASE FILL OUT PASSWORD CONFIRM";
    static constexpr char ERROR_NOT_SAME_PASSWORDS[] = "PASSWORDS NEED TO MATCH";
    static constexpr char ERROR_WRONG_CHARACTERS[] = "MIN 8 CHARS";
    static constexpr char ERROR_WRONG_CODE[] = "WRONG CODE";
    static constexpr char ERROR_RESET_PASSWORD_SUBMIT[] =
        "Unable to reset your password. Please refresh the page or try again later.";
    static constexpr int MIN_PASSWORD_LENGTH = 8;

    struct Widgets {
        engine::GameObject* PasswordInputPage = nullptr;
        engine::GameObject* PasswordChangedPage = nullptr;
        engine::InputField* VerificationCode = nullptr;
        engine::InputField* NewPassword = nullptr;
        engine::InputField* NewPasswordConfirm = nullptr;
        engine::Text* ErrorText = nullptr;
        engine::Button* CloseButton = nullptr;
        engine::Button* ContinueButton = nullptr;
        engine::Button* NoCodeButton = nullptr;
    };
    void SetWidgets(const Widgets& widgets);
    void SetForgotPasswordPopup(std::string templateName) { _forgotPasswordPopup = std::move(templateName); }

    engine::Task<void> TryChangePassword();
    void SendCode();

    static void RegisterTemplate();

protected:
    void Awake() override;

private:
    void ShowError(const std::string& text);
    void SetButtonsInteractable(bool interactable);

    std::string _forgotPasswordPopup;
    engine::Ref<engine::GameObject> _passwordInputPage;
    engine::Ref<engine::GameObject> _passwordChangedPage;
    engine::Ref<engine::InputField> _verificationCode;
    engine::Ref<engine::InputField> _newPassword;
    engine::Ref<engine::InputField> _newPasswordConfirm;
    engine::Ref<engine::Text> _errorText;
    engine::Ref<engine::Button> _closeButton;
    engine::Ref<engine::Button> _continueButton;
    engine::Ref<engine::Button> _noCodeButton;
};

}  // namespace vxc
