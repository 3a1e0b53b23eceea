#pragma once
// EmailLoginAccountPanel: the e-mail login panel. Both fields filled, or "FILL IN ALL FIELDS" in the
// info line (the address's form is the server's to judge); then the login. A login that yields
// the account record keeps the e-mail (preference "Email") and starts the after-login refresh
// (not awaited; its error shows in the Error popup). A refused login shows the first
// "non_field_errors" entry of its error record, else the first "email" entry, else nothing; a
// text that is no such record shows in the Error popup. The forgot-password button opens the
// password-reset popup under the panel.
//
// Widgets under the panel: "Email", "Password" (input fields), "Info", "ContinueButton",
// "ForgotPasswordButton", "BackButton"; the popups open as "ForgotPasswordPopup" and
// "ChangePasswordPopup" under it.

#include <memory>
#include <string>

#include "account/AuthCondition.h"
#include "core/records/PlayerOnboardData.h"
#include "engine/Ref.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"

namespace vxc {

class AuthScreen;

class EmailLoginAccountPanel : public AuthCondition {
public:
    static constexpr char ERROR_FILL_IN_ALL_FIELDS[] = "FILL IN ALL FIELDS";

    void SetWidgets(engine::InputField* email, engine::InputField* password, engine::Text* info,
                    engine::Button* forgotPasswordButton);
    void SetForgotPasswordPopup(std::string templateName) { _forgotPasswordPopup = std::move(templateName); }

    engine::Task<bool> AreConditionsMet() override;
    engine::Task<bool> CheckServerAuth() override;
    void OnLoginUserSuccess(const std::shared_ptr<PlayerOnboardData>& account);
    void OnLoginUserError(const std::string& errorMessage);
    void ForgotPassword();

    static void Build(engine::GameObject& panel, AuthScreen& screen);

private:
    void ShowInfo(const std::string& text);

    engine::Ref<engine::InputField> _emailField;
    engine::Ref<engine::InputField> _passwordField;
    engine::Ref<engine::Text> _infoField;
    engine::Ref<engine::Button> _forgotPasswordButton;
    std::string _forgotPasswordPopup;
};

}  // namespace vxc
