/*
 * Logs a user in by e-mail and password and starts loading the account's data. AreConditionsMet
 * checks that both fields are filled, then CheckServerAuth sends the login. Its callbacks deal
 * with storage and messages, while its task tells the caller whether an account came back. Build
 * creates the widgets and passes the panel to the AuthScreen when the continue button is pressed.
 */
#include "account/EmailLoginAccountPanel.h"

#include "account/AuthScreen.h"
#include "account/ForgotPasswordPopup.h"
#include "client/api/APIManager.h"
#include "client/records/LoginAccountErrorResponse.h"
#include "core/screens/ScreenManager.h"
#include "core/screens/ScreenTemplates.h"
#include "engine/GameObject.h"
#include "engine/Templates.h"
#include "platform/json/Mapper.h"

namespace vxc {

void EmailLoginAccountPanel::SetWidgets(engine::InputField* email, engine::InputField* password,
                                        engine::Text* info, engine::Button* forgotPasswordButton) {
    _emailField = email;
    _passwordField = password;
    _infoField = info;
    _forgotPasswordButton = forgotPasswordButton;
}

void EmailLoginAccountPanel::ShowInfo(const std::string& text) {
    if (engine::Text* info = _infoField.Get()) info->SetText(text);
}

engine::Task<bool> EmailLoginAccountPanel::AreConditionsMet() {
    // The short-circuit order tests each field before reading its text. A true result also means
    // both fields exist, which CheckServerAuth relies on.
    const bool filled =
        _emailField && !_emailField->text().empty() && _passwordField && !_passwordField->text().empty();
    if (!filled) {
        ShowInfo(ERROR_FILL_IN_ALL_FIELDS);
        return engine::Task<bool>::FromResult(false);
    }
    return CheckServerAuth();
}

engine::Task<bool> EmailLoginAccountPanel::CheckServerAuth() {
    const engine::LifetimeToken lifetime = Lifetime();
    engine::Ref<EmailLoginAccountPanel> self(*this);
    APIManager::OnResult<PlayerOnboardData> onSuccess =
        [self](const std::shared_ptr<PlayerOnboardData>& account) {
            if (EmailLoginAccountPanel* panel = self.Get()) panel->OnLoginUserSuccess(account);
        };
    APIManager::OnError onError = [self](const std::string& errorMessage) {
        if (EmailLoginAccountPanel* panel = self.Get()) panel->OnLoginUserError(errorMessage);
    };
    // Both fields are dereferenced without a test, so this must be reached through
    // AreConditionsMet or with both widgets set.
    engine::Task<std::shared_ptr<PlayerOnboardData>> login =
        APIManager::LoginUser(_emailField->text(), _passwordField->text(), onSuccess, onError);
    const std::shared_ptr<PlayerOnboardData> account = co_await login.BoundTo(lifetime);
    // The record alone decides: null gives false. The follow-up load started by OnLoginUserSuccess
    // has no part in the result.
    co_return account != nullptr;
}

// The record is not used here; the e-mail comes from the input field. Unlike
// CreateAccountPanel::OnSuccess, this does not store the password.
void EmailLoginAccountPanel::OnLoginUserSuccess(const std::shared_ptr<PlayerOnboardData>&) {
    PlayerOnboardData::SaveEmailData(PlayerEmail{_emailField ? _emailField->text() : ""});
    std::function<void()> onSuccess = [] {};
    APIManager::OnError onError = ScreenManager::ShowError;
    // Dropping the task lets the login finish without waiting for the load. A failure can still
    // reach the user, because the error callback is ScreenManager::ShowError.
    engine::DropResult(APIManager::GetEverythingAfterLogin(onSuccess, onError));
}

void EmailLoginAccountPanel::OnLoginUserError(const std::string& errorMessage) {
    auto record = platform::json::Read<LoginAccountErrorResponse>(errorMessage);
    // Both cases are tested before Value() is read. A plain-text error cannot be parsed as the
    // record, so it is shown as it came.
    if (record.Failed() || !record.HasValue()) {
        ScreenManager::ShowError(errorMessage);
        return;
    }
    const LoginAccountErrorResponse& errors = record.Value();
    // With "A" in non_field_errors and "B" in email, only A is shown. With both lists empty, the
    // info line keeps its earlier text.
    if (!errors.NonFieldErrors.empty()) {
        ShowInfo(errors.NonFieldErrors.front());
    } else if (!errors.Email.empty()) {
        ShowInfo(errors.Email.front());
    }
}

void EmailLoginAccountPanel::ForgotPassword() {
    // The popup becomes a child of this panel. ChangePasswordPopup::SendCode, by contrast, opens
    // it beside itself, under its own parent.
    engine::Templates::Instantiate(_forgotPasswordPopup, &gameObject());
}

void EmailLoginAccountPanel::Build(engine::GameObject& object, AuthScreen& screen) {
    auto& panel = object.AddComponent<EmailLoginAccountPanel>();
    engine::Ref<EmailLoginAccountPanel> self(panel);
    engine::Ref<AuthScreen> target(screen);
    auto& email = engine::GameObject::Create("Email", &object, true).AddComponent<engine::InputField>();
    auto& password = engine::GameObject::Create("Password", &object, true).AddComponent<engine::InputField>();
    password.SetContentType(engine::InputContentType::Password);
    auto& info = ScreenTemplates::AddText(object, "Info");
    auto& next = ScreenTemplates::AddButton(object, "ContinueButton", "LOG IN", [target, self] {
        if (target && self) engine::DropResult(target->OnClick_MoveToMainMenu(self.Get()));
    });
    auto& forgot = ScreenTemplates::AddButton(object, "ForgotPasswordButton", "FORGOT PASSWORD?", [self] {
        if (self) self->ForgotPassword();
    });
    ScreenTemplates::AddButton(object, "BackButton", "BACK", [target] {
        if (target) target->OnClick_LoginOptions();
    });
    // Comes after the buttons are made because it takes their addresses. The continue button goes
    // to SetContinueButton instead, and the template name must be set before ForgotPassword can
    // open the popup.
    panel.SetWidgets(&email, &password, &info, &forgot);
    panel.SetContinueButton(&next);
    panel.SetForgotPasswordPopup(ForgotPasswordPopup::TEMPLATE_NAME);
}

}  // namespace vxc
