#pragma once
// ExitCombatPopup: the notice that a found match did not start because one side failed to
// accept. Init(accepted): the match music stops, the win sound plays for a player who accepted
// (the other side failed: OPPONENT_FAILED_ACCEPT), the loss sound otherwise
// (CHALLENGER_FAILED_ACCEPT); the heading and info texts come from the designer table
// "ExitCombatPopupInfo". Close destroys the popup's object.
//
// Template "ExitCombatPopup": "HeadingText", "InfoText", "CloseButton" (its press closes the
// popup; the opener adds its own listeners).

#include <optional>

#include "core/common/GlobalConstants.h"
#include "core/screens/ExitCombatPopupInfo.h"
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace vxc {

class ExitCombatPopup : public engine::Component {
public:
    static constexpr char TEMPLATE_NAME[] = "ExitCombatPopup";

    engine::Ref<engine::Button> CloseButton;

    void SetTextFields(engine::Text* heading, engine::Text* info) {
        _headingTextField = heading;
        _infoTextField = info;
    }

    void Init(bool accepted);
    void SetTexts(GlobalConstants::ExitCombatPopupReason reason);
    void Close();

    static void RegisterTemplate();

private:
    engine::Ref<engine::Text> _headingTextField;
    engine::Ref<engine::Text> _infoTextField;
    std::optional<ExitCombatPopupInfo> _exitCombatPopupInfo;
};

}  // namespace vxc
