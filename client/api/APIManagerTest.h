#pragma once
// APIManagerTest: the facade test panel, a developer aid a scene may place: an e-mail and a
// password field, an information text and a button that registers a user through the facade
// with the typed texts and the panel's fixed verification code.
// - OnClick_TestLoginAsync (the button): APIManager::RegisterUser with the verification code and
//   the typed e-mail and password, the two handlers below as its callbacks; not awaited. A reply
//   that arrives after the panel is gone touches nothing.
// - OnRegisterUserError(message): the information text becomes "Error: " + message.
// - OnRegisterUserSuccess(account): appends a line break and the account's name to the
//   information text, then stores the typed e-mail as the player's e-mail.
// The password is handed to the registration only; the panel stores it nowhere. Nothing in the
// client creates or calls the panel; its button is bound in the scene.

#include <memory>
#include <string>

#include "core/records/PlayerOnboardData.h"
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"

namespace vxc {

class APIManagerTest : public engine::Component {
public:
    static constexpr char ERROR_PREFIX[] = "Error: ";

    // Designer-set. The verification code is a setting of the panel, empty unless set.
    void SetEmailField(engine::Ref<engine::InputField> field) { _emailField = std::move(field); }
    void SetPasswordField(engine::Ref<engine::InputField> field) { _passwordField = std::move(field); }
    void SetInfoText(engine::Ref<engine::Text> text) { _infoText = std::move(text); }
    void SetVerificationCode(std::string code) { _verificationCode = std::move(code); }
    const std::string& VerificationCode() const { return _verificationCode; }

    void OnClick_TestLoginAsync();
    void OnRegisterUserError(const std::string& message);
    void OnRegisterUserSuccess(const std::shared_ptr<PlayerOnboardData>& data);

private:
    engine::Ref<engine::InputField> _emailField;
    engine::Ref<engine::InputField> _passwordField;
    engine::Ref<engine::Text> _infoText;
    std::string _verificationCode;
};

}  // namespace vxc
