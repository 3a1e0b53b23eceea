/*
 * Takes an e-mail address, asks the server for a reset code and hands over to the change-password
 * popup. SendVerificationEmail checks the address, locks the buttons for the request and reads the
 * outcome from a shared error slot; success and the code button both end in ChangePassword. The
 * next popup is created by template name under this popup's parent, which is what lets
 * CloseOtherResetPopups find reset popups as siblings.
 */
#include "account/ForgotPasswordPopup.h"

#include <memory>

#include "account/ChangePasswordPopup.h"
#include "client/api/APIManager.h"
#include "core/common/Helpers.h"
#include "core/screens/ScreenManager.h"
#include "core/screens/ScreenTemplates.h"
#include "engine/GameObject.h"
#include "engine/Templates.h"

namespace vxc {

void ForgotPasswordPopup::SetWidgets(engine::InputField* email, engine::GameObject* emailSent,
                                     engine::GameObject* errorText, engine::Button* closeButton,
                                     engine::Button* confirmButton, engine::Button* codeButton) {
    _emailInputField = email;
    _emailSent = emailSent;
    _errorText = errorText;
    _closeButton = closeButton;
    _confirmButton = confirmButton;
    _codeButton = codeButton;
}

void ForgotPasswordPopup::CloseOtherResetPopups(engine::GameObject& popup) {
    engine::GameObject* parent = popup.parent();
    // A popup without a parent has no siblings to close.
    if (parent == nullptr) return;
    for (int i = 0; i < parent->childCount(); ++i) {
        engine::GameObject& other = parent->GetChild(i);
        // The popup itself is among its parent's children and must be skipped, or a new one would
        // close itself on Awake.
        if (&other == &popup) continue;
        if (auto* forgot = other.GetComponent<ForgotPasswordPopup>()) forgot->Close();
        if (auto* change = other.GetComponent<ChangePasswordPopup>()) change->Close();
    }
}

void ForgotPasswordPopup::Awake() {
    Popup::Awake();
    CloseOtherResetPopups(gameObject());
}

void ForgotPasswordPopup::SetButtonsInteractable(bool interactable) {
    for (const auto& button : {_closeButton, _confirmButton, _codeButton})
        if (engine::Button* b = button.Get()) b->SetInteractable(interactable);
}

engine::Task<void> ForgotPasswordPopup::SendVerificationEmail() {
    const engine::LifetimeToken lifetime = Lifetime();
    const std::string email = _emailInputField ? _emailInputField->text() : "";
    // Checked before the buttons are locked, so this early exit has nothing to unlock.
    if (!Helpers::IsValidEmail(email)) {
        if (engine::GameObject* error = _errorText.Get()) error->SetActive(true);
        co_return;
    }
    if (engine::GameObject* error = _errorText.Get()) error->SetActive(false);
    SetButtonsInteractable(false);
    // An empty optional means success. The test below asks whether a text was set, not what it
    // says, so an error with an empty message still counts as a failure. It is shared because the
    // callback may outlive this frame.
    auto failure = std::make_shared<std::optional<std::string>>();
    std::function<void()> onSuccess = [] {};
    APIManager::OnError onError = [failure](const std::string& errorMessage) { *failure = errorMessage; };
    engine::Task<void> request = APIManager::ResetPasswordRequest(email, onSuccess, onError);
    co_await request.BoundTo(lifetime);
    // Unlocked before the outcome is looked at, so the player can try again after an error.
    SetButtonsInteractable(true);
    if (*failure) {
        ScreenManager::ShowError(**failure);
        co_return;
    }
    ChangePassword();
    if (engine::GameObject* sent = _emailSent.Get()) sent->SetActive(true);
}

void ForgotPasswordPopup::ChangePassword() {
    // The new popup gets this one's parent, not this object, so closing this one does not take it
    // along.
    engine::Templates::Instantiate(_changePasswordPopup, gameObject().parent());
    Close();
}

void ForgotPasswordPopup::RegisterTemplate() {
    engine::Templates::Register(TEMPLATE_NAME, [](engine::GameObject& holder) -> engine::GameObject& {
        auto& root = engine::GameObject::Create(TEMPLATE_NAME, &holder, true);
        auto& popup = root.AddComponent<ForgotPasswordPopup>();
        engine::Ref<ForgotPasswordPopup> self(popup);
        // Names the template that ChangePassword instantiates; it must be set before a button can
        // get there.
        popup.SetChangePasswordPopup(ChangePasswordPopup::TEMPLATE_NAME);
        ScreenTemplates::AddText(root, "Title", "FORGOT PASSWORD");
        auto& email = engine::GameObject::Create("Email", &root, true).AddComponent<engine::InputField>();
        email.SetContentType(engine::InputContentType::EmailAddress);
        auto& sent = ScreenTemplates::AddText(root, "EmailSent", "WE HAVE SENT A CODE TO YOUR E-MAIL");
        sent.gameObject().SetActive(false);
        auto& error = ScreenTemplates::AddText(root, "ErrorText", "PLEASE ENTER A VALID E-MAIL ADDRESS");
        error.gameObject().SetActive(false);
        auto& close = ScreenTemplates::AddButton(root, "CloseButton", "CLOSE", [self] {
            if (self) self->Close();
        });
        auto& confirm = ScreenTemplates::AddButton(root, "ConfirmButton", "SEND CODE", [self] {
            if (self) engine::DropResult(self->SendVerificationEmail());
        });
        auto& code = ScreenTemplates::AddButton(root, "CodeButton", "I HAVE A CODE", [self] {
            if (self) self->ChangePassword();
        });
        popup.SetWidgets(&email, &sent.gameObject(), &error.gameObject(), &close, &confirm, &code);
        return root;
    });
}

}  // namespace vxc
