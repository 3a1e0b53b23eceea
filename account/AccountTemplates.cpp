#include "account/AccountTemplates.h"

#include "account/AuthScreen.h"

namespace vxc {

void AccountTemplates::Register() { AuthScreen::RegisterTemplate(); }

}  // namespace vxc
