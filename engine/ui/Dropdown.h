#pragma once
// Dropdown: a list of option texts and the index of the chosen one. SetValue clamps to the
// options and raises onValueChanged (with the index) when it changes; Select(index) is a
// pick by the player: it acts only while the dropdown can be operated. The caption text,
// when set, shows the chosen option. A dropdown that allows nothing chosen starts and stays
// at -1 with options until a pick (the first option's too, which then notifies) or a value
// is set; ClearValue returns it there.

#include <string>
#include <vector>

#include "engine/Event.h"
#include "engine/Ref.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

namespace vxc::engine {

class Dropdown : public Selectable {
public:
    Event<int> onValueChanged;

    const std::vector<std::string>& options() const { return _options; }
    // Replacing the options keeps the value, clamped to the new list.
    void SetOptions(std::vector<std::string> options);
    void AddOptions(const std::vector<std::string>& options);
    void ClearOptions();

    // -1 while there are no options, or nothing is chosen (when allowed).
    int value() const { return _value; }
    void SetValue(int value);
    void SetValueWithoutNotify(int value);
    // The chosen option's text, "" without options.
    std::string SelectedText() const;

    bool Select(int index);

    bool allowsNothingChosen() const { return _allowNothingChosen; }
    void SetAllowNothingChosen(bool allow);
    // Back to nothing chosen, without notifying; no effect unless allowed.
    void ClearValue();

    Ref<Text> captionText() const { return _captionText; }
    void SetCaptionText(Ref<Text> text);

private:
    void Apply(int value, bool notify);
    void RefreshShownValue();

    std::vector<std::string> _options;
    int _value = -1;
    bool _allowNothingChosen = false;
    Ref<Text> _captionText;
};

}  // namespace vxc::engine
