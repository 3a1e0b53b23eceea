#pragma once
// SetReferralCode: the referral code panel. While it shows it hears the platform bridge's clipboard
// paste (the paste button asks for it; the pasted text replaces the input). The continue button is
// usable only with some input. The check moves on only when this very reply names the reward egg
// (kept as EggData.EggWrapper for the confirmation); an egg kept from an earlier reply does not
// count. A reply without an egg shows the error text. A refusal (an error status, whatever its body)
// shows the first "non_field_errors" entry of its error record in the Error popup (the text itself
// when that array is empty; nothing for a text that is no such record or lacks the array).
//
// Widgets under the panel: "Code" (input field), "PasteButton", "ErrorText", "ContinueButton",
// "SkipButton".

#include <optional>
#include <string>

#include "account/AuthCondition.h"
#include "core/bridge/PlatformBridge.h"
#include "engine/Event.h"
#include "engine/Ref.h"
#include "engine/ui/InputField.h"

namespace vxc {

class AuthScreen;

class SetReferralCode : public AuthCondition {
public:
    void SetWidgets(engine::InputField* input, engine::GameObject* errorText);

    engine::Task<bool> AreConditionsMet() override;
    engine::Task<bool> CheckServerAuth() override;
    void Paste();
    void SetPostButton();
    void OnClipboardPaste(const std::string& text);
    // The reply handlers; true when the reply named an egg.
    bool OnPostReferrerSuccess(const std::string& reply);
    void OnPostReferrerError(const std::string& errorMessage);

    // The last reply text, none when the request produced none.
    const std::optional<std::string>& Response() const { return _response; }

    static void Build(engine::GameObject& panel, AuthScreen& screen);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void ShowErrorText(bool shown);

    engine::Ref<engine::InputField> _inputField;
    engine::Ref<engine::GameObject> _errorText;
    std::optional<std::string> _response;
    engine::Ref<PlatformBridge> _bridge;
    engine::SubscriptionId _paste = 0;
};

}  // namespace vxc
