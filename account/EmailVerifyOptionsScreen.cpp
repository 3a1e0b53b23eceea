/*
 * Words the options page by the cooldown state and fills in the stored address when the send page
 * opens.
 */
#include "account/EmailVerifyOptionsScreen.h"

#include "core/common/GlobalConstants.h"
#include "core/records/PlayerOnboardData.h"
#include "core/timers/TimerManager.h"

namespace vxc {

void EmailVerifyOptionsScreen::SetWidgets(engine::Text* userEmail,
                                          std::vector<engine::Text*> sendVerificationTexts) {
    _userEmail = userEmail;
    _sendVerificationTexts.clear();
    for (engine::Text* text : sendVerificationTexts) _sendVerificationTexts.emplace_back(text);
}

void EmailVerifyOptionsScreen::OnEnable() {
    // Exist is tested first, so Instance is not asked without a manager. The wording is set on
    // enable only: a cooldown that ends while the page is open leaves it as it was.
    const bool cooling =
        TimerManager::Exist() && TimerManager::Instance()->GetTimerById(
                                     TimerType::EmailVerificationCode,
                                     GlobalConstants::TimerIDs::TIMER_ID_EMAIL_VERIFICATION_CODE_COOLDOWN);
    for (const auto& text : _sendVerificationTexts)
        if (text) text->SetText(cooling ? USE_VERIFICATION_TEXT : SEND_VERIFICATION_TEXT);
}

void EmailVerifyOptionsScreen::OnClick_GoToSendVerificationEmail() {
    // A missing address gives an empty text.
    if (engine::Text* email = _userEmail.Get())
        email->SetText(PlayerOnboardData::LoadEmailData().Email.value_or(""));
    ShowSubPage(1);
}

}  // namespace vxc
