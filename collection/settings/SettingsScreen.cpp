/*
 * Wires the settings menu and the rules screen. Each settings button calls one method through a
 * shared helper, and those methods either replace this screen with another, open a popup beneath
 * it or hand a web address to the platform. The popups are looked up by template name, so their
 * templates must be registered before a button asks for them.
 */
#include "collection/settings/SettingsScreen.h"

#include "collection/common/CollectionUi.h"
#include "collection/settings/AccountPopups.h"
#include "core/records/PlayerOnboardData.h"
#include "core/screens/ScreenTemplates.h"
#include "core/state/LocalDataStorage.h"
#include "core/state/ScreenEvents.h"
#include "engine/Application.h"
#include "engine/Log.h"
#include "engine/Templates.h"

namespace vxc {

// A missing e-mail and an empty one are treated alike: both hide the button.
void SettingsScreen::Start() {
    if (_forgotPasswordButton) {
        _forgotPasswordButton->SetActive(!PlayerOnboardData::LoadEmailData().Email.value_or("").empty());
    }
}

// The order matters: the data is reset before the sign-in screen is requested, so that screen does
// not open on the old account's state. This screen is destroyed last, because the steps before it
// still run inside its method.
void SettingsScreen::Logout() {
    if (LocalDataStorage* storage = LocalDataStorage::Instance()) storage->ResetData();
    ScreenEvents::OnGameScreenOpenedInvoke(vxc::GameScreenType::Auth);
    engine::Object::Destroy(&gameObject());
}

void SettingsScreen::GameRules() {
    ScreenEvents::OnGameScreenOpenedInvoke(vxc::GameScreenType::GameRules);
    engine::Object::Destroy(&gameObject());
}

// The popup is created as a child of this screen, so it goes away when the screen is destroyed.
void SettingsScreen::ChangePassword() { engine::Templates::Instantiate(_forgotPasswordPopup, &gameObject()); }

void SettingsScreen::DeleteAccount() { engine::Templates::Instantiate(_deleteAccountPopup, &gameObject()); }

// An empty address is a valid state here and makes the button do nothing.
void SettingsScreen::OpenTC() {
    if (!_termsConditionsURL.empty()) engine::Application::OpenURL(_termsConditionsURL);
}

void SettingsScreen::RegisterTemplate() {
    engine::Templates::Register(TEMPLATE_NAME, [](engine::GameObject& holder) -> engine::GameObject& {
        auto& root = engine::GameObject::Create(TEMPLATE_NAME, &holder, true);
        auto& screen = root.AddComponent<SettingsScreen>();
        screen.GameScreenType = vxc::GameScreenType::SettingsScreen;
        // An absolute secure address, or none (the button then opens nothing).
        const std::string site = CollectionUi::WebsiteAddress();
        // The path begins with a slash and is appended as it stands.
        if (!site.empty()) screen._termsConditionsURL = site + TERMS_PATH;
        engine::Ref<SettingsScreen> target(screen);
        // Turns a member function into a click handler. The root is captured by reference because
        // the helper runs only while the template is being built, whereas the inner handler
        // outlives it and therefore copies the reference and the method pointer.
        auto button = [&root, target](const char* name, const char* label, void (SettingsScreen::*action)()) {
            return &ScreenTemplates::AddButton(root, name, label, [target, action] {
                if (target) (target.Get()->*action)();
            });
        };
        button("LogoutButton", "LOG OUT", &SettingsScreen::Logout);
        button("GameRulesButton", "GAME RULES", &SettingsScreen::GameRules);
        // Stores the whole object, not just the button component, because Start hides it
        // completely instead of greying it out.
        screen._forgotPasswordButton =
            &button("ChangePasswordButton", "CHANGE PASSWORD", &SettingsScreen::ChangePassword)->gameObject();
        button("DeleteAccountButton", "DELETE ACCOUNT", &SettingsScreen::DeleteAccount);
        button("TermsButton", "TERMS AND CONDITIONS", &SettingsScreen::OpenTC);
        button("BackButton", "BACK", &SettingsScreen::CloseScreen);
        return root;
    });
}

// A fixed text and a back button, with no state to load. The screen type set here matches the one
// GameRules asks for.
void GameRulesScreen::RegisterTemplate() {
    engine::Templates::Register(TEMPLATE_NAME, [](engine::GameObject& holder) -> engine::GameObject& {
        auto& root = engine::GameObject::Create(TEMPLATE_NAME, &holder, true);
        auto& screen = root.AddComponent<GameRulesScreen>();
        screen.GameScreenType = vxc::GameScreenType::GameRules;
        ScreenTemplates::AddText(root, "RulesText", "GAME RULES");
        engine::Ref<GameRulesScreen> target(screen);
        ScreenTemplates::AddButton(root, "BackButton", "BACK", [target] {
            if (target) target->CloseScreen();
        });
        return root;
    });
}

}  // namespace vxc
