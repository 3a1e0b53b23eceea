#pragma once
// BetToggle: the yes/no switch of the bet and its two borders: the bottom border shows the local
// player's decision, the top border the other player's, each in the look of its BetState
// (Disabled, Thinking, Agree, Disagree; any other value looks like Thinking). Disabled (with an
// explanation) it hides both buttons and ignores decisions until enabled again.
//
// Template part (under the betting panel's "Toggle"): "ToggleImage", "NoButton", "YesButton",
// "DisabledText" (hidden), "TopBorder", "TopBorderText", "BottomBorder", "BottomBorderText".

#include <cstdint>
#include <optional>
#include <string>

#include "core/common/GlobalConstants.h"
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace vxc {

class BetToggle : public engine::Component {
public:
    struct BetState {
        std::string text;
        std::uint8_t r = 255, g = 255, b = 255, a = 255;
    };
    struct Widgets {
        engine::Image* toggleImage = nullptr;
        engine::Button* noButton = nullptr;
        engine::Button* yesButton = nullptr;
        engine::Text* disabledText = nullptr;
        engine::Image* topBorderImage = nullptr;
        engine::Image* bottomBorderImage = nullptr;
        engine::Text* topBorderText = nullptr;
        engine::Text* bottomBorderText = nullptr;
    };
    void SetWidgets(const Widgets& widgets);
    void SetSprites(std::string noSprite, std::string yesSprite) {
        _noSprite = std::move(noSprite);
        _yesSprite = std::move(yesSprite);
    }
    void SetDisabledTexts(std::string challenger, std::string opponent) {
        _challengerDisabledText = std::move(challenger);
        _opponentDisabledText = std::move(opponent);
    }
    void SetStates(BetState disabled, BetState thinking, BetState agree, BetState disagree);

    static GlobalConstants::BetStateTypes GetStateFromNullBool(std::optional<bool> decision);

    void ToggleYes();
    void ToggleNo();
    // Both buttons off: the player's answer is on its way or held by the server, which takes one.
    void HoldAnswer();
    void ChangeBorderState(engine::Image* image, engine::Text* text, GlobalConstants::BetStateTypes type);
    void SetBottomBorderState(GlobalConstants::BetStateTypes type);
    void SetTopBorderState(GlobalConstants::BetStateTypes type);
    void SetBordersState(GlobalConstants::BetStateTypes type);
    void DisableToggle(const std::string& text);
    void EnableToggle();
    void ChallengerDisabled() { DisableToggle(_challengerDisabledText); }
    void OpponentDisabled() { DisableToggle(_opponentDisabledText); }
    bool IsDisabled() const { return _isDisabled; }

private:
    engine::Ref<engine::Image> _toggleImage;
    std::string _noSprite = "bet_no";
    std::string _yesSprite = "bet_yes";
    engine::Ref<engine::Button> _noButton;
    engine::Ref<engine::Button> _yesButton;
    engine::Ref<engine::Text> _disabledText;
    std::string _challengerDisabledText = "You cannot bet on this match.";
    std::string _opponentDisabledText = "Your opponent cannot bet on this match.";
    engine::Ref<engine::Image> _topBorderImage;
    engine::Ref<engine::Image> _bottomBorderImage;
    engine::Ref<engine::Text> _topBorderText;
    engine::Ref<engine::Text> _bottomBorderText;
    BetState _disabledState{"DISABLED", 128, 128, 128, 255};
    BetState _thinkingState{"THINKING", 255, 255, 255, 255};
    BetState _agreeState{"BET", 0, 255, 136, 255};
    BetState _disagreeState{"NO BET", 255, 0, 0, 255};
    bool _isDisabled = false;
};

}  // namespace vxc
