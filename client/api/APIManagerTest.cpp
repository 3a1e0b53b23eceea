/*
 * Sends a registration from a scene panel and shows the outcome in its information text; unset
 * widgets are skipped or read as empty strings.
 */
#include "client/api/APIManagerTest.h"

#include "client/api/APIManager.h"

namespace vxc {

void APIManagerTest::OnClick_TestLoginAsync() {
    engine::Ref<APIManagerTest> self(this);
    (void)APIManager::RegisterUser(
        _verificationCode, _emailField ? _emailField->text() : std::string(),
        _passwordField ? _passwordField->text() : std::string(),
        [self](const std::shared_ptr<PlayerOnboardData>& data) {
            if (self) self->OnRegisterUserSuccess(data);
        },
        [self](const std::string& message) {
            if (self) self->OnRegisterUserError(message);
        });
}

void APIManagerTest::OnRegisterUserError(const std::string& message) {
    if (_infoText) _infoText->SetText(ERROR_PREFIX + message);
}

// A null record or absent name counts as an empty name: the text "Ready" then gains only a line
// break. The e-mail is read now, not when the button was pressed.
void APIManagerTest::OnRegisterUserSuccess(const std::shared_ptr<PlayerOnboardData>& data) {
    const std::string name = data && data->Name() ? *data->Name() : std::string();
    if (_infoText) _infoText->SetText(_infoText->text() + "\n" + name);
    PlayerEmail email;
    email.Email = _emailField ? _emailField->text() : std::string();
    PlayerOnboardData::SaveEmailData(email);
}

}  // namespace vxc
