#pragma once
// AccountTemplates: registers the account screens' templates (the sign-in screen, the e-mail
// verification and password-reset popups) in place of the framework's stand-ins of the same names.
// Run after ScreenTemplates::Register.

namespace vxc {

class AccountTemplates final {
public:
    AccountTemplates() = delete;

    static void Register();
};

}  // namespace vxc
