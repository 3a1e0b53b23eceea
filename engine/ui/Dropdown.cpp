/*
 * Keeps the chosen index valid while the options and settings around it change. Setters other than
 * ClearOptions go through Apply, which clamps, stores, refreshes the caption and optionally raises
 * the event. Select adds the player's checks in front of SetValue, so picking the option already
 * chosen succeeds without an event.
 */
#include "engine/ui/Dropdown.h"

#include <algorithm>

namespace vxc::engine {

void Dropdown::SetOptions(std::vector<std::string> options) {
    _options = std::move(options);
    Apply(_value, false);
    // Apply returns early when the index stays the same, yet the text at that index may be new, so
    // the caption is refreshed regardless.
    RefreshShownValue();
}

void Dropdown::AddOptions(const std::vector<std::string>& options) {
    _options.insert(_options.end(), options.begin(), options.end());
    Apply(_value, false);
    RefreshShownValue();
}

void Dropdown::ClearOptions() {
    _options.clear();
    _value = -1;
    RefreshShownValue();
}

void Dropdown::SetValue(int value) { Apply(value, true); }
void Dropdown::SetValueWithoutNotify(int value) { Apply(value, false); }

void Dropdown::Apply(int value, bool notify) {
    // The empty case must come first, since std::clamp needs its low bound not above its high one.
    // With three options, 7 becomes 2, and -1 becomes 0 unless nothing chosen is allowed.
    int clamped = _options.empty() || (value < 0 && _allowNothingChosen)
                      ? -1
                      : std::clamp(value, 0, static_cast<int>(_options.size()) - 1);
    if (clamped == _value) return;
    _value = clamped;
    RefreshShownValue();
    if (notify) onValueChanged.Invoke(_value);
}

std::string Dropdown::SelectedText() const {
    return _value < 0 ? std::string() : _options[static_cast<std::size_t>(_value)];
}

bool Dropdown::Select(int index) {
    if (!CanOperate() || index < 0 || index >= static_cast<int>(_options.size())) return false;
    SetValue(index);
    return true;
}

void Dropdown::SetAllowNothingChosen(bool allow) {
    _allowNothingChosen = allow;
    Apply(_value, false);
}

void Dropdown::ClearValue() {
    if (_allowNothingChosen) Apply(-1, false);
}

void Dropdown::SetCaptionText(Ref<Text> text) {
    _captionText = std::move(text);
    RefreshShownValue();
}

void Dropdown::RefreshShownValue() {
    if (auto* caption = _captionText.Get()) caption->SetText(SelectedText());
}

}  // namespace vxc::engine
