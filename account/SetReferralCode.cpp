/*
 * Takes a referral code, typed or pasted, posts it and reports whether the reply named an egg.
 * Pasting is a round trip: Paste asks the bridge, and the text comes back through an event
 * subscribed to while the panel is enabled. CheckServerAuth hands the reply to one of two
 * handlers, which store the egg or raise the popup, and then sets the error line from the outcome.
 * AreConditionsMet has to come first, since it checks the input field that CheckServerAuth reads.
 */
#include "account/SetReferralCode.h"

#include <memory>

#include "account/AuthScreen.h"
#include "client/api/APIManager.h"
#include "client/records/LoginAccountErrorResponse.h"
#include "core/bridge/PlatformBridgeManager.h"
#include "core/records/EggWrapper.h"
#include "core/screens/ScreenManager.h"
#include "core/screens/ScreenTemplates.h"
#include "core/state/LocalDataStorage.h"
#include "engine/GameObject.h"
#include "platform/json/JsonText.h"
#include "platform/json/Mapper.h"

namespace vxc {

void SetReferralCode::SetWidgets(engine::InputField* input, engine::GameObject* errorText) {
    _inputField = input;
    _errorText = errorText;
}

void SetReferralCode::OnEnable() {
    PlatformBridge* bridge = PlatformBridgeManager::Instance();
    // Without a bridge there is no paste to hear, but a typed code still works.
    if (!bridge) return;
    // Remembered so that OnDisable unsubscribes from the very bridge subscribed to here, whatever
    // Instance() returns by then.
    _bridge = bridge;
    engine::Ref<SetReferralCode> self(*this);
    _paste = bridge->OnClipboardPaste.Subscribe([self](const std::string& text) {
        if (SetReferralCode* panel = self.Get()) panel->OnClipboardPaste(text);
    });
}

void SetReferralCode::OnDisable() {
    if (PlatformBridge* bridge = _bridge.Get()) bridge->OnClipboardPaste.Unsubscribe(_paste);
    // Cleared together with the bridge, so a second OnDisable finds nothing to unsubscribe.
    _paste = 0;
    _bridge = nullptr;
}

void SetReferralCode::Paste() {
    if (PlatformBridge* bridge = PlatformBridgeManager::Instance()) bridge->PasteText();
}

void SetReferralCode::OnClipboardPaste(const std::string& text) {
    if (engine::InputField* input = _inputField.Get()) input->SetText(text);
}

// A missing input field counts as empty, so the button is then turned off.
void SetReferralCode::SetPostButton() { SetContinueBtn(_inputField && !_inputField->text().empty()); }

void SetReferralCode::ShowErrorText(bool shown) {
    if (engine::GameObject* error = _errorText.Get()) error->SetActive(shown);
}

engine::Task<bool> SetReferralCode::AreConditionsMet() {
    if (!_inputField || _inputField->text().empty()) return engine::Task<bool>::FromResult(false);
    return CheckServerAuth();
}

engine::Task<bool> SetReferralCode::CheckServerAuth() {
    const engine::LifetimeToken lifetime = Lifetime();
    engine::Ref<SetReferralCode> self(*this);
    // Judged by this reply alone.
    auto egg = std::make_shared<bool>(false);
    std::function<void(const std::string&)> onSuccess = [self, egg](const std::string& reply) {
        SetReferralCode* panel = self.Get();
        if (!panel) return;
        // A raw-text reply carries its failure kind: an error body is a refusal.
        if (BaseService::CurrentFailureKind() != FailureKind::None) {
            panel->OnPostReferrerError(reply);
            return;
        }
        *egg = panel->OnPostReferrerSuccess(reply);
    };
    APIManager::OnError onError = [self](const std::string& errorMessage) {
        if (SetReferralCode* panel = self.Get()) panel->OnPostReferrerError(errorMessage);
    };
    engine::Task<std::optional<std::string>> request =
        APIManager::PostReferrerCode(_inputField->text(), onSuccess, onError);
    _response = co_await request.BoundTo(lifetime);
    // Set from the egg flag alone, so a refusal or a request without a reply shows the line too,
    // possibly along with the popup, and a later success hides it again.
    ShowErrorText(!*egg);
    co_return _response.has_value() && *egg;
}

// The result depends on the reply and not on the storing: a reply with an egg gives true even
// without player data to keep it in. A readable reply without an egg still replaces the kept
// wrapper, then gives false.
bool SetReferralCode::OnPostReferrerSuccess(const std::string& reply) {
    auto read = platform::json::Read<EggWrapper>(reply);
    // A reply that cannot be read leaves the kept egg as it was.
    if (read.Failed() || !read.HasValue()) return false;
    LocalDataStorage* storage = LocalDataStorage::Instance();
    if (storage && storage->PlayerData) {
        std::shared_ptr<EggData> eggs = storage->PlayerData->GetEggData();
        // The first egg reply may come before any egg data exists, so a holder is made for it.
        if (!eggs) eggs = std::make_shared<EggData>();
        eggs->EggWrapper = read.Value();
        storage->PlayerData->SetEggData(eggs);
    }
    return read.Value().Egg.has_value();
}

void SetReferralCode::OnPostReferrerError(const std::string& errorMessage) {
    const auto parsed = platform::json::Parse(errorMessage);
    // Other error texts raise no popup; the error line set by CheckServerAuth is then the
    // feedback.
    if (!parsed.HasValue() || !parsed.Value().contains("non_field_errors")) return;
    auto read = platform::json::ReadJson<LoginAccountErrorResponse>(parsed.Value());
    if (read.Failed() || !read.HasValue()) return;
    const auto& messages = read.Value().NonFieldErrors;
    // For the messages "A" and "B" the popup shows "A"; for an empty array it shows the whole
    // error text.
    ScreenManager::ShowError(messages.empty() ? errorMessage : messages.front());
}

void SetReferralCode::Build(engine::GameObject& object, AuthScreen& screen) {
    auto& panel = object.AddComponent<SetReferralCode>();
    engine::Ref<SetReferralCode> self(panel);
    engine::Ref<AuthScreen> target(screen);
    ScreenTemplates::AddText(object, "Title", "DO YOU HAVE A REFERRAL CODE?");
    auto& input = engine::GameObject::Create("Code", &object, true).AddComponent<engine::InputField>();
    input.onValueChanged.Subscribe([self](const std::string&) {
        if (self) self->SetPostButton();
    });
    ScreenTemplates::AddButton(object, "PasteButton", "PASTE", [self] {
        if (self) self->Paste();
    });
    auto& error = ScreenTemplates::AddText(object, "ErrorText", "THIS CODE GIVES NO REWARD");
    error.gameObject().SetActive(false);
    auto& next = ScreenTemplates::AddButton(object, "ContinueButton", "APPLY CODE", [target, self] {
        if (target && self) engine::DropResult(target->OnClick_MoveToConfirmReferralSent(self.Get()));
    });
    // Skipping passes no panel along, unlike the continue button, so an entered code is not posted
    // from here.
    ScreenTemplates::AddButton(object, "SkipButton", "SKIP", [target] {
        if (target) target->OnClick_MoveToSelectFirstAlien();
    });
    panel.SetWidgets(&input, &error.gameObject());
    panel.SetContinueButton(&next);
}

}  // namespace vxc
