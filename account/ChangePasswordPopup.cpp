/*
 * Runs the step of a password reset in which the user enters the code and a new password.
 * RegisterTemplate builds the widgets, ties the buttons to TryChangePassword, SendCode and Close,
 * and hands the pointers to SetWidgets, which keeps them as refs. TryChangePassword copies the
 * fields, stops at the first failed check, otherwise sends the request and suspends until it ends,
 * then swaps the pages or shows an error. The refs are tested before use, so a missing widget is
 * skipped.
 */
#include "account/ChangePasswordPopup.h"

#include <memory>
#include <optional>

#include "account/ForgotPasswordPopup.h"
#include "client/api/APIManager.h"
#include "core/screens/ScreenTemplates.h"
#include "engine/GameObject.h"
#include "engine/Templates.h"

namespace vxc {

void ChangePasswordPopup::SetWidgets(const Widgets& widgets) {
    _passwordInputPage = widgets.PasswordInputPage;
    _passwordChangedPage = widgets.PasswordChangedPage;
    _verificationCode = widgets.VerificationCode;
    _newPassword = widgets.NewPassword;
    _newPasswordConfirm = widgets.NewPasswordConfirm;
    _errorText = widgets.ErrorText;
    _closeButton = widgets.CloseButton;
    _continueButton = widgets.ContinueButton;
    _noCodeButton = widgets.NoCodeButton;
}

// TryChangePassword calls this in pairs: false before the request, and true after it whether or
// not the server agreed.
void ChangePasswordPopup::SetButtonsInteractable(bool interactable) {
    for (const auto& button : {_closeButton, _continueButton, _noCodeButton})
        if (engine::Button* b = button.Get()) b->SetInteractable(interactable);
}

void ChangePasswordPopup::ShowError(const std::string& text) {
    if (engine::Text* error = _errorText.Get()) {
        error->SetText(text);
        // Setting the text is not enough: the template creates this object inactive, and
        // TryChangePassword hides it again before each request.
        error->gameObject().SetActive(true);
    }
}

engine::Task<void> ChangePasswordPopup::TryChangePassword() {
    const engine::LifetimeToken lifetime = Lifetime();
    // The three texts are copied once, so the checks and the request see the same values. A
    // missing field reads as empty and ends in the matching "fill out" error.
    const std::string code = _verificationCode ? _verificationCode->text() : "";
    const std::string password = _newPassword ? _newPassword->text() : "";
    const std::string confirm = _newPasswordConfirm ? _newPasswordConfirm->text() : "";
    const char* failure = nullptr;
    if (code.empty()) {
        failure = ERROR_EMPTY_VERIFICATION_CODE;
    } else if (password.empty()) {
        failure = ERROR_EMPTY_PASSWORD;
    } else if (confirm.empty()) {
        failure = ERROR_EMPTY_PASSWORD_CONFIRM;
    } else if (password != confirm) {
        failure = ERROR_NOT_SAME_PASSWORDS;
    } else if (engine::InputField::CharacterCount(confirm) < MIN_PASSWORD_LENGTH) {
        // CharacterCount is used because std::string::size() counts bytes, which differ from
        // characters in UTF-8 text. Seven characters fail (7 < 8), eight pass. Testing the
        // confirmation covers the password too, as the two are equal by now.
        failure = ERROR_WRONG_CHARACTERS;
    }
    if (failure) {
        ShowError(failure);
        co_return;
    }
    if (engine::Text* error = _errorText.Get()) error->gameObject().SetActive(false);
    SetButtonsInteractable(false);
    // Shared with the error callback, which may run while this coroutine is suspended. An empty
    // optional means no error was reported; an error with an empty message still fills it and so
    // counts as a failure.
    auto rejected = std::make_shared<std::optional<std::string>>();
    std::function<void()> onSuccess = [] {};
    APIManager::OnError onError = [rejected](const std::string& errorMessage) { *rejected = errorMessage; };
    engine::Task<void> request = APIManager::ResetPasswordSubmit(code, confirm, onSuccess, onError);
    co_await request.BoundTo(lifetime);
    // Done before the outcome is read, so a refused attempt can be repeated and the close button
    // works on the changed page.
    SetButtonsInteractable(true);
    if (*rejected) {
        // A substring search, so the marker is found wherever it stands in the error text.
        ShowError((*rejected)->find("wrong_code") != std::string::npos ? ERROR_WRONG_CODE
                                                                       : ERROR_RESET_PASSWORD_SUBMIT);
        co_return;
    }
    // Hiding this page also hides the error text and the continue and no-code buttons, which are
    // its children. The close button sits on the root and stays.
    if (engine::GameObject* page = _passwordInputPage.Get()) page->SetActive(false);
    if (engine::GameObject* page = _passwordChangedPage.Get()) page->SetActive(true);
}

void ChangePasswordPopup::Awake() {
    Popup::Awake();
    ForgotPasswordPopup::CloseOtherResetPopups(gameObject());
}

void ChangePasswordPopup::SendCode() {
    // The new popup goes under the parent, not under this popup, so it does not belong to the
    // object being closed. Closing comes last because the parent is read from this object.
    engine::Templates::Instantiate(_forgotPasswordPopup, gameObject().parent());
    Close();
}

void ChangePasswordPopup::RegisterTemplate() {
    engine::Templates::Register(TEMPLATE_NAME, [](engine::GameObject& holder) -> engine::GameObject& {
        auto& root = engine::GameObject::Create(TEMPLATE_NAME, &holder, true);
        auto& popup = root.AddComponent<ChangePasswordPopup>();
        // The button handlers hold this ref and test it at each press, instead of keeping a bare
        // reference to the popup.
        engine::Ref<ChangePasswordPopup> self(popup);
        popup.SetForgotPasswordPopup(ForgotPasswordPopup::TEMPLATE_NAME);
        Widgets widgets;
        auto& input = engine::GameObject::Create("PasswordInputPage", &root, true);
        auto field = [&input](const char* name, bool password) {
            auto* field = &engine::GameObject::Create(name, &input, true).AddComponent<engine::InputField>();
            if (password) field->SetContentType(engine::InputContentType::Password);
            return field;
        };
        widgets.PasswordInputPage = &input;
        widgets.VerificationCode = field("Code", false);
        widgets.NewPassword = field("NewPassword", true);
        widgets.NewPasswordConfirm = field("NewPasswordConfirm", true);
        widgets.ErrorText = &ScreenTemplates::AddText(input, "ErrorText");
        widgets.ErrorText->gameObject().SetActive(false);
        widgets.ContinueButton =
            &ScreenTemplates::AddButton(input, "ContinueButton", "CHANGE PASSWORD", [self] {
                if (self) engine::DropResult(self->TryChangePassword());
            });
        widgets.NoCodeButton = &ScreenTemplates::AddButton(input, "NoCodeButton", "I HAVE NO CODE", [self] {
            if (self) self->SendCode();
        });
        auto& changed = engine::GameObject::Create("PasswordChangedPage", &root, true);
        ScreenTemplates::AddText(changed, "Message", "YOUR PASSWORD HAS BEEN CHANGED");
        changed.SetActive(false);
        widgets.PasswordChangedPage = &changed;
        widgets.CloseButton = &ScreenTemplates::AddButton(root, "CloseButton", "CLOSE", [self] {
            if (self) self->Close();
        });
        popup.SetWidgets(widgets);
        return root;
    });
}

}  // namespace vxc
