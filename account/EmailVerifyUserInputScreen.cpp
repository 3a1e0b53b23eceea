/*
 * Runs the steps of requesting, resending and checking a code. The three click coroutines share
 * one pattern: read the fields, send through APIManager, let the callbacks set a shared failure
 * flag, and after the await either stop or move to the next sub-page. UpdateResendButton redraws
 * the buttons and texts from the cooldown timer, once on enable and then every second; _resending
 * keeps it from unlocking the resend button during a resend. A sent code passes through
 * AddCodeSendPenalty and then OnAfterCodeRequested.
 */
#include "account/EmailVerifyUserInputScreen.h"

#include "account/EmailCodeCooldown.h"
#include "client/api/APIManager.h"
#include "core/records/PlayerOnboardData.h"
#include "core/state/LocalDataStorage.h"

namespace vxc {
namespace {

std::string StoredEmail() { return PlayerOnboardData::LoadEmailData().Email.value_or(""); }

}  // namespace

void EmailVerifyUserInputScreen::SetWidgets(engine::InputField* email, engine::InputField* password,
                                            engine::InputField* code, engine::Text* infoField,
                                            engine::Button* resendCodeBtn, engine::Text* resendCodeText,
                                            engine::Button* changeEmailContinueBtn) {
    _email = email;
    _password = password;
    _code = code;
    _infoField = infoField;
    _resendCodeBtn = resendCodeBtn;
    _resendCodeText = resendCodeText;
    _changeEmailScreenContinueBtn = changeEmailContinueBtn;
}

void EmailVerifyUserInputScreen::Awake() {
    // InvokeRepeating and CancelInvoke refer to the refresh by this name, so it is registered
    // before OnEnable uses it.
    RegisterInvocable(UPDATE_INVOCATION, [this] { UpdateResendButton(); });
}

void EmailVerifyUserInputScreen::OnEnable() {
    if (engine::Button* resend = _resendCodeBtn.Get()) resend->SetInteractable(false);
    if (engine::Button* next = _changeEmailScreenContinueBtn.Get()) next->SetInteractable(false);
    if (engine::Text* info = _infoField.Get()) info->SetText("");
    // Refreshes at once, since the first repeat comes a second later; cancelling before starting
    // keeps a single repeat running.
    UpdateResendButton();
    CancelInvoke(UPDATE_INVOCATION);
    InvokeRepeating(UPDATE_INVOCATION, 1.0, 1.0);
}

void EmailVerifyUserInputScreen::OnDisable() {
    CancelInvoke(UPDATE_INVOCATION);
    // Typed text, the password included, does not survive hiding the page, and the clearing raises
    // no change notification.
    for (const auto& field : {_email, _password, _code})
        if (engine::InputField* input = field.Get()) input->SetTextWithoutNotify("");
}

std::string EmailVerifyUserInputScreen::CooldownText(float secondsLeft) {
    return EmailCodeCooldown::Text(secondsLeft);
}

void EmailVerifyUserInputScreen::UpdateResendButton() {
    Timer* timer = EmailCodeCooldown::CooldownTimer();
    // No timer means no cooldown: the resend label then offers a new code, the info line is
    // emptied and the continue button unlocks. With a timer, label and info line show the same
    // countdown text.
    const bool free = timer == nullptr;
    const std::string text = free ? EmailCodeCooldown::RESEND_CODE_TEXT : CooldownText(timer->SecondsLeft());
    // Not while a resend is on its way: one tap, one request.
    if (engine::Button* resend = _resendCodeBtn.Get()) resend->SetInteractable(free && !_resending);
    if (engine::Button* next = _changeEmailScreenContinueBtn.Get()) next->SetInteractable(free);
    if (engine::Text* label = _resendCodeText.Get()) label->SetText(text);
    if (engine::Text* info = _infoField.Get()) info->SetText(free ? "" : text);
}

void EmailVerifyUserInputScreen::AddCodeSendPenalty() {
    if (engine::Button* resend = _resendCodeBtn.Get()) resend->SetInteractable(false);
    EmailCodeCooldown::AddCodeSendPenalty();
}

void EmailVerifyUserInputScreen::OnAfterCodeRequested() {
    const std::string password = _password ? _password->text() : "";
    // An empty field must not overwrite a stored password, which a later resend reads back.
    if (!password.empty()) PlayerOnboardData::SavePasswordData(PlayerPassword{password});
    ShowSubPage(1);
}

engine::Task<void> EmailVerifyUserInputScreen::OnClick_GoToCheckMailbox(bool usePassword) {
    const engine::LifetimeToken lifetime = Lifetime();
    // With usePassword the address typed in the field is sent; false takes the stored one.
    const std::string email = usePassword && _email ? _email->text() : StoredEmail();
    const std::string password = _password ? _password->text() : "";
    // During a cooldown nothing is sent or counted; the player goes straight to the code sub-page.
    if (EmailCodeCooldown::CooldownTimer()) {
        OnAfterCodeRequested();
        co_return;
    }
    // Shared rather than local, because the callbacks may outlive this coroutine's frame.
    auto failed = std::make_shared<bool>(false);
    // An error body reaches onSuccess with its failure kind: it is no success.
    std::function<void(const std::string&)> onSuccess = [failed](const std::string&) {
        if (BaseService::CurrentFailureKind() != FailureKind::None) *failed = true;
    };
    APIManager::OnError onError = [failed](const std::string&) { *failed = true; };
    engine::Task<std::optional<std::string>> request =
        APIManager::UserEmailVerificationRequest(email, password, onSuccess, onError);
    const std::optional<std::string> reply = co_await request.BoundTo(lifetime);
    // An error reply is no sent code: nothing is counted and the page stays.
    if (*failed || !reply) {
        if (engine::Text* info = _infoField.Get()) info->SetText(REQUEST_FAILED_TEXT);
        co_return;
    }
    AddCodeSendPenalty();
    OnAfterCodeRequested();
}

engine::Task<void> EmailVerifyUserInputScreen::OnClick_ResendVerificationCode() {
    if (_resending) co_return;
    const engine::LifetimeToken lifetime = Lifetime();
    // Set before the request and cleared right after it on both outcomes. UpdateResendButton reads
    // the flag, so on failure it must be false before that call or the button would stay locked.
    _resending = true;
    if (engine::Button* resend = _resendCodeBtn.Get()) resend->SetInteractable(false);
    const std::string typed = _email ? _email->text() : "";
    const std::string email = typed.empty() ? StoredEmail() : typed;
    // A typed address goes with the password from the store, not from the field;
    // OnAfterCodeRequested is what saves it there.
    const std::string password =
        typed.empty() ? "" : PlayerOnboardData::LoadPasswordData().Password.value_or("");
    auto failed = std::make_shared<bool>(false);
    // An error body reaches onSuccess with its failure kind: it is no success.
    std::function<void(const std::string&)> onSuccess = [failed](const std::string&) {
        if (BaseService::CurrentFailureKind() != FailureKind::None) *failed = true;
    };
    APIManager::OnError onError = [failed](const std::string&) { *failed = true; };
    engine::Task<std::optional<std::string>> request =
        APIManager::UserEmailVerificationRequest(email, password, onSuccess, onError);
    const std::optional<std::string> reply = co_await request.BoundTo(lifetime);
    _resending = false;
    if (*failed || !reply) {
        UpdateResendButton();
        co_return;
    }
    AddCodeSendPenalty();
    OnAfterCodeRequested();
}

engine::Task<void> EmailVerifyUserInputScreen::OnClick_GoToEmailVerification() {
    const engine::LifetimeToken lifetime = Lifetime();
    auto failed = std::make_shared<bool>(false);
    // An error body reaches onSuccess with its failure kind: it is no success.
    std::function<void(const std::string&)> onSuccess = [failed](const std::string&) {
        if (BaseService::CurrentFailureKind() != FailureKind::None) *failed = true;
    };
    APIManager::OnError onError = [failed](const std::string&) { *failed = true; };
    engine::Task<std::optional<std::string>> request =
        APIManager::UserEmailVerification(_code ? _code->text() : "", onSuccess, onError);
    const std::optional<std::string> reply = co_await request.BoundTo(lifetime);
    // A failed check changes nothing here: the code sub-page stays and the attempts are not reset.
    if (*failed || !reply) co_return;
    ShowSubPage(2);
    if (LocalDataStorage* storage = LocalDataStorage::Instance(); storage && storage->EmailVerificationData)
        storage->EmailVerificationData->ResetAttemptsAndSaveData();
}

}  // namespace vxc
