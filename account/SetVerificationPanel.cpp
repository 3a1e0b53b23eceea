/*
 * Registers the account with the e-mailed code and lets the player ask for another code, limited
 * by a cooldown. The e-mail and password are not typed here but read from the stored records. The
 * resend button depends on two things, the timer held by EmailCodeCooldown and the _resending
 * flag, and a refresh once a second while the panel is enabled brings button and label in line
 * with them.
 */
#include "account/SetVerificationPanel.h"

#include "account/AuthScreen.h"
#include "account/CreateAccountPanel.h"
#include "account/EmailCodeCooldown.h"
#include "client/api/APIManager.h"
#include "core/screens/ScreenTemplates.h"
#include "engine/GameObject.h"

namespace vxc {

void SetVerificationPanel::SetWidgets(engine::InputField* code, engine::Text* info,
                                      engine::Button* resendCodeBtn, engine::Text* resendCodeText) {
    _codeField = code;
    _infoField = info;
    _resendCodeBtn = resendCodeBtn;
    _resendCodeText = resendCodeText;
}

void SetVerificationPanel::ShowInfo(const std::string& text) {
    if (engine::Text* info = _infoField.Get()) info->SetText(text);
}

void SetVerificationPanel::Awake() {
    // Registered once under a name; OnEnable and OnDisable start and stop the refresh by that same
    // name.
    RegisterInvocable(UPDATE_INVOCATION, [this] { UpdateResendButton(); });
}

void SetVerificationPanel::OnEnable() {
    // Turned off first because UpdateResendButton can turn the button on but never off. With a
    // cooldown running it therefore stays off.
    if (engine::Button* resend = _resendCodeBtn.Get()) resend->SetInteractable(false);
    UpdateResendButton();
    // Cancelled before starting, so that two repeating refreshes cannot run side by side. The
    // first repeat comes after one second, which the direct call above bridges.
    CancelInvoke(UPDATE_INVOCATION);
    InvokeRepeating(UPDATE_INVOCATION, 1.0, 1.0);
}

// Invocations outlive a disabled component: the refresh stops with the panel.
void SetVerificationPanel::OnDisable() { CancelInvoke(UPDATE_INVOCATION); }

void SetVerificationPanel::UpdateResendButton() {
    // No timer means no cooldown is running, so a resend is allowed.
    Timer* timer = EmailCodeCooldown::CooldownTimer();
    if (!timer) {
        // Not while a resend is on its way: one tap, one request.
        if (engine::Button* resend = _resendCodeBtn.Get(); resend && !_resending)
            resend->SetInteractable(true);
        if (engine::Text* label = _resendCodeText.Get()) label->SetText(EmailCodeCooldown::RESEND_CODE_TEXT);
        return;
    }
    // During a cooldown just the label changes; the button was already turned off by OnEnable or
    // by the resend.
    if (engine::Text* label = _resendCodeText.Get())
        label->SetText(EmailCodeCooldown::Text(timer->SecondsLeft()));
}

engine::Task<bool> SetVerificationPanel::AreConditionsMet() {
    // Also guards CheckServerAuth, which reads the code field without testing it.
    if (!_codeField || _codeField->text().empty()) {
        ShowInfo(ERROR_EMPTY_USERNAME);
        return engine::Task<bool>::FromResult(false);
    }
    return CheckServerAuth();
}

engine::Task<bool> SetVerificationPanel::CheckServerAuth() {
    const engine::LifetimeToken lifetime = Lifetime();
    engine::Ref<SetVerificationPanel> self(*this);
    // A missing stored e-mail or password is sent as an empty string, leaving the server to refuse
    // it.
    const std::string email = PlayerOnboardData::LoadEmailData().Email.value_or("");
    const std::string password = PlayerOnboardData::LoadPasswordData().Password.value_or("");
    APIManager::OnResult<PlayerOnboardData> onSuccess = [self](const std::shared_ptr<PlayerOnboardData>&) {
        if (SetVerificationPanel* panel = self.Get()) panel->ShowInfo(SUCCESS_TEXT);
    };
    APIManager::OnError onError = [self](const std::string& errorMessage) {
        if (SetVerificationPanel* panel = self.Get()) panel->ShowInfo(errorMessage);
    };
    engine::Task<std::shared_ptr<PlayerOnboardData>> request =
        APIManager::RegisterUser(_codeField->text(), email, password, onSuccess, onError);
    // The callbacks write the info line; whether the flow moves on depends on this reply being
    // non-null.
    _response = co_await request.BoundTo(lifetime);
    co_return _response != nullptr;
}

engine::Task<void> SetVerificationPanel::OnClick_ResendVerificationCode() {
    // Tests the state itself and not the button, so a call that comes during a cooldown or an open
    // request sends nothing.
    if (EmailCodeCooldown::CooldownTimer() || _resending) co_return;
    const engine::LifetimeToken lifetime = Lifetime();
    engine::Ref<SetVerificationPanel> self(*this);
    // Set before the request starts, since the refresh can run during the await and would
    // otherwise turn the button back on.
    _resending = true;
    if (engine::Button* resend = _resendCodeBtn.Get()) resend->SetInteractable(false);
    // A raw-text reply carries its failure kind: an error body is no sent code.
    std::function<void(const std::string&)> onSuccess = [self](const std::string& reply) {
        SetVerificationPanel* panel = self.Get();
        if (!panel) return;
        if (BaseService::CurrentFailureKind() != FailureKind::None) {
            panel->ShowInfo(CreateAccountPanel::ErrorText(reply, LOG_RESEND_ERROR));
            return;
        }
        panel->OnRegisterUserRequestSuccess();
    };
    APIManager::OnError onError = [self](const std::string& errorMessage) {
        if (SetVerificationPanel* panel = self.Get())
            panel->ShowInfo(CreateAccountPanel::ErrorText(errorMessage, LOG_RESEND_ERROR));
    };
    engine::Task<std::optional<std::string>> request = APIManager::RegisterUserRequest(
        PlayerOnboardData::LoadEmailData().Email.value_or(""), onSuccess, onError);
    co_await request.BoundTo(lifetime);
    // Cleared before the refresh, which would otherwise leave the button off until the next tick.
    // If no cooldown is running, as after a refusal, the button is usable again at once; otherwise
    // the label shows the time left.
    _resending = false;
    UpdateResendButton();
}

void SetVerificationPanel::OnRegisterUserRequestSuccess() {
    if (engine::Button* resend = _resendCodeBtn.Get()) resend->SetInteractable(false);
    // Clears an earlier error, which no longer applies once a code has been sent.
    ShowInfo("");
    // The panel keeps no timer of its own, so the wait is still found when it is hidden and shown
    // again.
    EmailCodeCooldown::AddCodeSendPenalty();
}

void SetVerificationPanel::Build(engine::GameObject& object, AuthScreen& screen) {
    auto& panel = object.AddComponent<SetVerificationPanel>();
    engine::Ref<SetVerificationPanel> self(panel);
    engine::Ref<AuthScreen> target(screen);
    ScreenTemplates::AddText(object, "Title", "CHECK YOUR E-MAIL FOR THE CODE");
    auto& code = engine::GameObject::Create("Code", &object, true).AddComponent<engine::InputField>();
    auto& info = ScreenTemplates::AddText(object, "Info");
    auto& resend =
        ScreenTemplates::AddButton(object, "ResendButton", EmailCodeCooldown::RESEND_CODE_TEXT, [self] {
            if (self) engine::DropResult(self->OnClick_ResendVerificationCode());
        });
    auto& next = ScreenTemplates::AddButton(object, "ContinueButton", "VERIFY", [target, self] {
        if (target && self) engine::DropResult(target->OnClick_MoveToSetUserName(self.Get()));
    });
    // Another e-mail, or another way to sign in.
    ScreenTemplates::AddButton(object, "BackButton", "BACK", [target] {
        if (target) target->OnClick_LoginOptions();
    });
    // The resend label is taken as the button's first child, so this relies on AddButton placing
    // its text there.
    panel.SetWidgets(&code, &info, &resend, resend.gameObject().GetChild(0).GetComponent<engine::Text>());
    panel.SetContinueButton(&next);
}

}  // namespace vxc
