#include "client/api/APIManagerTest.h"

namespace vxc {

void APIManagerTest::OnRegisterUserError(const std::string& message) {
    if (_infoText) _infoText->SetText(ERROR_PREFIX + message);
}

void APIManagerTest::OnRegisterUserSuccess(const std::shared_ptr<PlayerOnboardData>& data) {
    const std::string name = data && data->Name() ? *data->Name() : std::string();
    if (_infoText) _infoText->SetText(_infoText->text() + "\n" + name);
    PlayerEmail email;
    email.Email = _emailField ? _emailField->text() : std::string();
    PlayerOnboardData::SaveEmailData(email);
}

}  // namespace vxc
