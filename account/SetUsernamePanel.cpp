/*
 * Checks the typed username locally, then asks the server to set it, and shows what went wrong in
 * the info line. AreConditionsMet is the way in: it rejects a missing or malformed name without a
 * request and also makes sure the input field exists, which CheckServerAuth takes for granted.
 */
#include "account/SetUsernamePanel.h"

#include "account/AuthScreen.h"
#include "client/api/APIManager.h"
#include "core/common/Helpers.h"
#include "core/screens/ScreenTemplates.h"
#include "core/state/LocalDataStorage.h"
#include "core/state/TutorialsCompleted.h"
#include "engine/GameObject.h"
#include "menu/TutorialGate.h"

namespace vxc {

void SetUsernamePanel::SetWidgets(engine::InputField* username, engine::Text* info) {
    _usernameField = username;
    _infoField = info;
}

void SetUsernamePanel::ShowInfo(const std::string& text) {
    if (engine::Text* info = _infoField.Get()) info->SetText(text);
}

// The panel object is built hidden, so this runs the first time it shows.
void SetUsernamePanel::Awake() {
    // Missing storage or tutorial data counts as not onboarded, so the overlay is then decided by
    // whether it has been played.
    LocalDataStorage* storage = LocalDataStorage::Instance();
    const bool onboarded =
        storage && storage->TutorialsCompleted && storage->TutorialsCompleted->IsTutorialOnboarded;
    if (!onboarded && !TutorialGate::HasTutorialBeenPlayed(TutorialID::GameRules))
        TutorialGate::InstantiateTutorial(TutorialID::GameRules, nullptr);
}

engine::Task<bool> SetUsernamePanel::AreConditionsMet() {
    // A missing field reads as an empty name and is stopped by the next check.
    const std::string name = _usernameField ? _usernameField->text() : "";
    if (name.empty()) {
        ShowInfo(ERROR_EMPTY_USERNAME);
        return engine::Task<bool>::FromResult(false);
    }
    // Comes after the empty check so that an empty name gets its own message.
    if (!Helpers::IsValidUsername(name)) {
        ShowInfo(ERROR_INCORRECT_CHARACTERS);
        return engine::Task<bool>::FromResult(false);
    }
    return CheckServerAuth();
}

engine::Task<bool> SetUsernamePanel::CheckServerAuth() {
    const engine::LifetimeToken lifetime = Lifetime();
    engine::Ref<SetUsernamePanel> self(*this);
    APIManager::OnResult<SetUsernameSuccessResponse> onSuccess =
        [](const std::shared_ptr<SetUsernameSuccessResponse>&) {};
    // The callback holds a Ref, so an error arriving after the panel is gone is dropped.
    APIManager::OnError onError = [self](const std::string& errorMessage) {
        if (SetUsernamePanel* panel = self.Get()) panel->ShowInfo(errorMessage);
    };
    engine::Task<std::shared_ptr<SetUsernameSuccessResponse>> request =
        APIManager::SetUsername(_usernameField->text(), onSuccess, onError);
    // The outcome is taken from the awaited reply, which is why the success callback is empty;
    // null means the name was not set.
    _response = co_await request.BoundTo(lifetime);
    co_return _response != nullptr;
}

void SetUsernamePanel::Build(engine::GameObject& object, AuthScreen& screen) {
    auto& panel = object.AddComponent<SetUsernamePanel>();
    engine::Ref<SetUsernamePanel> self(panel);
    engine::Ref<AuthScreen> target(screen);
    ScreenTemplates::AddText(object, "Title", "CHOOSE YOUR USERNAME");
    auto& username = engine::GameObject::Create("Username", &object, true).AddComponent<engine::InputField>();
    auto& info = ScreenTemplates::AddText(object, "Info");
    // Both Refs are tested at the tap, as either object may be gone by then.
    auto& next = ScreenTemplates::AddButton(object, "ContinueButton", "CONTINUE", [target, self] {
        if (target && self) engine::DropResult(target->OnClick_MoveToSetRegion(self.Get()));
    });
    panel.SetWidgets(&username, &info);
    panel.SetContinueButton(&next);
}

}  // namespace vxc
