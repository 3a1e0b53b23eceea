#pragma once
// EmailVerifyUserInputScreen: the popup's input page: 0 e-mail and password, 1 the code (the
// mailbox check), 2 done. While enabled the resend button and the info line follow the cooldown
// timer once a second ("You can request code in <time>", or usable again). A code request (not
// while a cooldown runs) counts one send attempt (AddCodeSendPenalty) and starts the cooldown of
// that attempt's penalty; a failed request shows "Something went wrong, please try again." and
// counts nothing. A verified code resets the attempts. The typed password goes only to the
// protected store; a resend with an empty e-mail field sends the stored e-mail alone. A resend
// on its way locks the resend button, so a second tap sends nothing and counts nothing.

#include <functional>
#include <string>

#include "account/EmailVerificationScreen.h"
#include "engine/Ref.h"
#include "engine/Task.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"

namespace vxc {

class EmailVerifyUserInputScreen : public EmailVerificationScreen {
public:
    static constexpr char REQUEST_FAILED_TEXT[] = "Something went wrong, please try again.";
    static constexpr char UPDATE_INVOCATION[] = "UpdateResendButton";

    void SetWidgets(engine::InputField* email, engine::InputField* password, engine::InputField* code,
                    engine::Text* infoField, engine::Button* resendCodeBtn, engine::Text* resendCodeText,
                    engine::Button* changeEmailContinueBtn);

    void OnClick_GoToChangeEmail() { ShowSubPage(0); }
    engine::Task<void> OnClick_GoToCheckMailbox(bool usePassword);
    engine::Task<void> OnClick_ResendVerificationCode();
    engine::Task<void> OnClick_GoToEmailVerification();
    void UpdateResendButton();
    void AddCodeSendPenalty();

    // The text of a cooldown of that many seconds left (rounded half to even).
    static std::string CooldownText(float secondsLeft);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnAfterCodeRequested();

    engine::Ref<engine::InputField> _email;
    engine::Ref<engine::InputField> _password;
    engine::Ref<engine::InputField> _code;
    engine::Ref<engine::Text> _infoField;
    engine::Ref<engine::Button> _resendCodeBtn;
    engine::Ref<engine::Text> _resendCodeText;
    engine::Ref<engine::Button> _changeEmailScreenContinueBtn;
    bool _resending = false;
};

}  // namespace vxc
