/*
 * Runs the template registration of each account screen and popup listed below, so that their
 * builders are in place before one of them is opened by name.
 */
#include "account/AccountTemplates.h"

#include "account/AccountLinkScreen.h"
#include "account/AuthScreen.h"
#include "account/ChangePasswordPopup.h"
#include "account/EmailVerificationPopup.h"
#include "account/ForgotPasswordPopup.h"

namespace vxc {

void AccountTemplates::Register() {
    AuthScreen::RegisterTemplate();
    EmailVerificationPopup::RegisterTemplate();
    ForgotPasswordPopup::RegisterTemplate();
    ChangePasswordPopup::RegisterTemplate();
    AccountLinkScreen::RegisterTemplate();
}

}  // namespace vxc
