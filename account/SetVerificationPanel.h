#pragma once
// SetVerificationPanel: the registration code panel. The typed code, with the e-mail and password
// kept by the account-creation panel, creates the account ("SUCCESS", or the server's error in the
// info line); it moves on only with the account record. While the panel is enabled the resend
// button follows the e-mail code cooldown once a second ("resend code" and usable when none runs,
// else "You can request code in <time>"). A resend while the cooldown runs sends nothing; a
// successful one counts a send attempt and starts its cooldown; an error reply (also an error
// body) counts nothing and shows its error in the info line. The back button returns to the
// sign-in options.
//
// Widgets under the panel: "Code" (input field), "Info", "ResendButton" (its "Label"),
// "ContinueButton", "BackButton".

#include <memory>
#include <string>

#include "account/AuthCondition.h"
#include "core/records/PlayerOnboardData.h"
#include "engine/Ref.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"

namespace vxc {

class AuthScreen;

class SetVerificationPanel : public AuthCondition {
public:
    static constexpr char ERROR_EMPTY_USERNAME[] = "PLEASE TYPE IN A VERIFICATION CODE";
    static constexpr char SUCCESS_TEXT[] = "SUCCESS";
    static constexpr char UPDATE_INVOCATION[] = "UpdateResendButton";
    static constexpr char LOG_RESEND_ERROR[] = "[SetVerificationPanel] exception is: {0}";

    void SetWidgets(engine::InputField* code, engine::Text* info, engine::Button* resendCodeBtn,
                    engine::Text* resendCodeText);

    engine::Task<bool> AreConditionsMet() override;
    engine::Task<bool> CheckServerAuth() override;
    void UpdateResendButton();
    engine::Task<void> OnClick_ResendVerificationCode();
    void OnRegisterUserRequestSuccess();

    // The account record of the last registration, or null.
    const std::shared_ptr<PlayerOnboardData>& Response() const { return _response; }

    static void Build(engine::GameObject& panel, AuthScreen& screen);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void ShowInfo(const std::string& text);

    engine::Ref<engine::InputField> _codeField;
    engine::Ref<engine::Text> _infoField;
    engine::Ref<engine::Button> _resendCodeBtn;
    engine::Ref<engine::Text> _resendCodeText;
    std::shared_ptr<PlayerOnboardData> _response;
    bool _resending = false;
};

}  // namespace vxc
