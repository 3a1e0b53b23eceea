#include "account/AccountTemplates.h"

#include "account/AccountLinkScreen.h"
#include "account/AuthScreen.h"
#include "account/EmailVerificationPopup.h"

namespace vxc {

void AccountTemplates::Register() {
    AuthScreen::RegisterTemplate();
    EmailVerificationPopup::RegisterTemplate();
    AccountLinkScreen::RegisterTemplate();
}

}  // namespace vxc
