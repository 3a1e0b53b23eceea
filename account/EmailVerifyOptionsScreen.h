#pragma once
// EmailVerifyOptionsScreen: the popup's options page: 0 the choice, 1 the send page with the
// stored e-mail. While a cooldown runs its send texts read "USE VERIFICATION CODE".

#include <vector>

#include "account/EmailVerificationScreen.h"
#include "engine/Ref.h"
#include "engine/ui/Text.h"

namespace vxc {

class EmailVerifyOptionsScreen : public EmailVerificationScreen {
public:
    static constexpr char SEND_VERIFICATION_TEXT[] = "SEND VERIFICATION EMAIL";
    static constexpr char USE_VERIFICATION_TEXT[] = "USE VERIFICATION CODE";

    void SetWidgets(engine::Text* userEmail, std::vector<engine::Text*> sendVerificationTexts);
    void OnClick_GoToOptions() { ShowSubPage(0); }
    void OnClick_GoToSendVerificationEmail();

protected:
    void OnEnable() override;

private:
    engine::Ref<engine::Text> _userEmail;
    std::vector<engine::Ref<engine::Text>> _sendVerificationTexts;
};

}  // namespace vxc
