#pragma once
// EmailVerificationPopup: the popup of a signed-in player whose e-mail is not verified; the menu
// canvas opens it (through EmailVerificationPrompt) with the action to run once the address is
// verified. Pages: the options (index 0) and the user input (1); ShowScreen shows one and starts
// it at its first sub-page. The done button marks the account record verified (UpdateData, so
// the canvas stores it), closes the popup and runs the action, once.
//
// Template "EmailVerificationPopup": "OptionsScreen" ("Choice" with "SendEmailButton" and
// "UseCodeButton"; "SendPage" with "UserEmail", "SendButton", "BackButton"), "UserInputScreen"
// ("Info"; "ChangeEmail" with "Email", "Password", "ContinueButton"; "CheckMailbox" with "Code",
// "VerifyButton", "ResendButton"; "Done" with "DoneButton").

#include <functional>
#include <vector>

#include "account/EmailVerificationScreen.h"
#include "core/screens/Popup.h"
#include "engine/Ref.h"
#include "engine/ui/Button.h"
#include "menu/EmailVerificationPrompt.h"

namespace vxc {

class EmailVerificationPopup : public Popup {
public:
    enum class EmailVerificationScreenType : int { Options = 0, UserInput = 1 };
    static constexpr char TEMPLATE_NAME[] = "EmailVerificationPopup";

    void SetScreens(std::vector<EmailVerificationScreen*> screens,
                    engine::Button* verificationCompletedButton);

    void Init(std::function<void()> action);
    void ShowScreen(EmailVerificationScreenType type);
    void OnClick_ShowOptionsScreen() { ShowScreen(EmailVerificationScreenType::Options); }
    void OnClick_ShowUserInputScreen() { ShowScreen(EmailVerificationScreenType::UserInput); }
    void OnDoneVerification(const std::function<void()>& action);

    static void RegisterTemplate();

private:
    std::vector<engine::Ref<EmailVerificationScreen>> _emailVerificationScreens;
    engine::Ref<engine::Button> _verificationCompletedButton;
    engine::SubscriptionId _done = 0;
    bool _doneVerification = false;
};

// How the menu canvas reaches the popup: the prompt it looks for, on the popup's object.
class EmailVerificationPopupPrompt : public EmailVerificationPrompt {
public:
    void SetPopup(EmailVerificationPopup* popup) { _popup = popup; }
    void Init(std::function<void()> action) override {
        if (EmailVerificationPopup* popup = _popup.Get()) popup->Init(std::move(action));
    }

private:
    engine::Ref<EmailVerificationPopup> _popup;
};

}  // namespace vxc
