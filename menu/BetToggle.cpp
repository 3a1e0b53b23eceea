/*
 * Drives the look of the bet switch: which answer is shown, which buttons can be pressed and how
 * the two borders are coloured. The class sends nothing and stores no decision; its owner calls it
 * with each change. _isDisabled is a flag for that owner: the border setters don't check it, so
 * callers must ask IsDisabled() first or they paint over the disabled look.
 */
#include "menu/BetToggle.h"

#include "engine/GameObject.h"

namespace vxc {

using BetStateTypes = GlobalConstants::BetStateTypes;

void BetToggle::SetWidgets(const Widgets& widgets) {
    _toggleImage = widgets.toggleImage;
    _noButton = widgets.noButton;
    _yesButton = widgets.yesButton;
    _disabledText = widgets.disabledText;
    _topBorderImage = widgets.topBorderImage;
    _bottomBorderImage = widgets.bottomBorderImage;
    _topBorderText = widgets.topBorderText;
    _bottomBorderText = widgets.bottomBorderText;
}

void BetToggle::SetStates(BetState disabled, BetState thinking, BetState agree, BetState disagree) {
    _disabledState = std::move(disabled);
    _thinkingState = std::move(thinking);
    _agreeState = std::move(agree);
    _disagreeState = std::move(disagree);
}

// Three-way mapping: no value is Thinking, true is Agree, false is Disagree.
BetStateTypes BetToggle::GetStateFromNullBool(std::optional<bool> decision) {
    if (!decision) return BetStateTypes::Thinking;
    return *decision ? BetStateTypes::Agree : BetStateTypes::Disagree;
}

// Turns off the chosen button and turns the other on, so a HoldAnswer meant to block both has to
// come after this call.
void BetToggle::ToggleYes() {
    if (engine::Image* image = _toggleImage.Get()) image->SetSprite(_yesSprite);
    if (engine::Button* yes = _yesButton.Get()) yes->SetInteractable(false);
    if (engine::Button* no = _noButton.Get()) no->SetInteractable(true);
}

void BetToggle::ToggleNo() {
    if (engine::Image* image = _toggleImage.Get()) image->SetSprite(_noSprite);
    if (engine::Button* no = _noButton.Get()) no->SetInteractable(false);
    if (engine::Button* yes = _yesButton.Get()) yes->SetInteractable(true);
}

void BetToggle::HoldAnswer() {
    if (engine::Button* no = _noButton.Get()) no->SetInteractable(false);
    if (engine::Button* yes = _yesButton.Get()) yes->SetInteractable(false);
}

// Starts from Thinking so that an unmatched type still has a look. Byte channels become fractions:
// the disabled grey 128 turns into 128 / 255, about 0.502. Either target may be null and is then
// skipped.
void BetToggle::ChangeBorderState(engine::Image* image, engine::Text* text, BetStateTypes type) {
    const BetState* state = &_thinkingState;
    if (type == BetStateTypes::Disabled) state = &_disabledState;
    if (type == BetStateTypes::Agree) state = &_agreeState;
    if (type == BetStateTypes::Disagree) state = &_disagreeState;
    const engine::Color color{state->r / 255.0f, state->g / 255.0f, state->b / 255.0f, state->a / 255.0f};
    if (image) image->SetColor(color);
    if (text) {
        text->SetColor(color);
        text->SetText(state->text);
    }
}

void BetToggle::SetBottomBorderState(BetStateTypes type) {
    ChangeBorderState(_bottomBorderImage.Get(), _bottomBorderText.Get(), type);
}

void BetToggle::SetTopBorderState(BetStateTypes type) {
    ChangeBorderState(_topBorderImage.Get(), _topBorderText.Get(), type);
}

void BetToggle::SetBordersState(BetStateTypes type) {
    SetBottomBorderState(type);
    SetTopBorderState(type);
}

// The buttons are hidden rather than made non-interactable, which leaves their interactable state
// untouched.
void BetToggle::DisableToggle(const std::string& text) {
    if (engine::Button* no = _noButton.Get()) no->gameObject().SetActive(false);
    if (engine::Button* yes = _yesButton.Get()) yes->gameObject().SetActive(false);
    if (engine::Text* disabled = _disabledText.Get()) {
        disabled->gameObject().SetActive(true);
        disabled->SetText(text);
    }
    SetBordersState(BetStateTypes::Disabled);
    _isDisabled = true;
}

// Both borders restart at Thinking; earlier decisions are not restored. Buttons held by HoldAnswer
// reappear still held.
void BetToggle::EnableToggle() {
    if (engine::Button* no = _noButton.Get()) no->gameObject().SetActive(true);
    if (engine::Button* yes = _yesButton.Get()) yes->gameObject().SetActive(true);
    if (engine::Text* disabled = _disabledText.Get()) disabled->gameObject().SetActive(false);
    SetBordersState(BetStateTypes::Thinking);
    _isDisabled = false;
}

}  // namespace vxc
