#pragma once
// SettingsScreen: sign-out, the game rules, the password change of an e-mail account, the
// account deletion popup and the terms page. The change-password button shows only when an
// e-mail is stored (players of a web sign-in have no password to change); it opens the account
// screens' forgot-password popup, found by its template name, under the screen.
//
// Sign-out resets the client state (the sign-out hooks stop every timer and document listener
// of the account first), then opens the sign-in screen and destroys this one.
//
// Template "SettingsScreen": root "SettingsScreen" with "LogoutButton", "GameRulesButton",
// "ChangePasswordButton", "DeleteAccountButton", "TermsButton" and "BackButton".

#include <string>

#include "core/screens/BaseScreen.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"

namespace vxc {

class SettingsScreen : public BaseScreen {
public:
    static constexpr char TEMPLATE_NAME[] = "SettingsScreen";
    static constexpr char FORGOT_PASSWORD_POPUP[] = "ForgotPasswordPopup";
    static constexpr char DELETE_ACCOUNT_POPUP[] = "DeleteAccountPopup";
    // Appended to the current environment's web domain.
    static constexpr char TERMS_PATH[] = "/terms-and-conditions/";

    void Logout();
    void GameRules();
    void ChangePassword();
    void DeleteAccount();
    void OpenTC();

    void SetTermsConditionsURL(std::string url) { _termsConditionsURL = std::move(url); }

    static void RegisterTemplate();

protected:
    void Start() override;

private:
    std::string _forgotPasswordPopup = FORGOT_PASSWORD_POPUP;
    engine::Ref<engine::GameObject> _forgotPasswordButton;
    std::string _deleteAccountPopup = DELETE_ACCOUNT_POPUP;
    std::string _termsConditionsURL;
};

// The rules screen: designer content only.
class GameRulesScreen : public BaseScreen {
public:
    static constexpr char TEMPLATE_NAME[] = "GameRulesScreen";
    static void RegisterTemplate();
};

}  // namespace vxc
