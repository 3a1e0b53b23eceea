#pragma once
// SetUsernamePanel: the username panel. The first time it shows, it spawns the game-rules overlay
// unless the player is onboarded or has played it. Checks: a name at all ("PLEASE TYPE IN YOUR
// USERNAME"), 1 to 16 of a-z, A-Z, 0-9 and "-" ("INCORRECT CHARACTERS USED"); then the server sets
// it, and its refusal (the first message of its validation list) shows in the info line. Moves on
// only with the server's reply.
//
// Widgets under the panel: "Username" (input field), "Info", "ContinueButton".

#include <memory>
#include <string>

#include "account/AuthCondition.h"
#include "client/records/SetUsernameSuccessResponse.h"
#include "engine/Ref.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"

namespace vxc {

class AuthScreen;

class SetUsernamePanel : public AuthCondition {
public:
    static constexpr char ERROR_EMPTY_USERNAME[] = "PLEASE TYPE IN YOUR USERNAME";
    static constexpr char ERROR_INCORRECT_CHARACTERS[] = "INCORRECT CHARACTERS USED";

    void SetWidgets(engine::InputField* username, engine::Text* info);

    engine::Task<bool> AreConditionsMet() override;
    engine::Task<bool> CheckServerAuth() override;

    const std::shared_ptr<SetUsernameSuccessResponse>& Response() const { return _response; }

    static void Build(engine::GameObject& panel, AuthScreen& screen);

protected:
    void Awake() override;

private:
    void ShowInfo(const std::string& text);

    engine::Ref<engine::InputField> _usernameField;
    engine::Ref<engine::Text> _infoField;
    std::shared_ptr<SetUsernameSuccessResponse> _response;
};

}  // namespace vxc
