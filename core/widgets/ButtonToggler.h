#pragma once
// ButtonToggler<T>: one button of a tab-like group; T is the enumeration of the group's panels.
// Select (bound by the designer to the button) raises OnButtonPressed with the panel this
// button stands for; ToggleVisual shows exactly one of the selected and unselected visuals.

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"

namespace vxc {

template <class T>
class ButtonToggler : public engine::Component {
public:
    // Designer-set: the panel this button selects.
    T Type{};
    engine::Event<T> OnButtonPressed;

    // Raises OnButtonPressed with Type; nothing when nobody listens.
    void Select() { OnButtonPressed.Invoke(Type); }

    virtual void ToggleVisual(bool selected) {
        _selected = selected;
        if (_selectedVisual) _selectedVisual->SetActive(selected);
        if (_unselectedVisual) _unselectedVisual->SetActive(!selected);
    }

    bool IsSelected() const { return _selected; }

    // Designer set-up.
    void SetVisuals(engine::GameObject* selectedVisual, engine::GameObject* unselectedVisual) {
        _selectedVisual = selectedVisual;
        _unselectedVisual = unselectedVisual;
    }

private:
    engine::Ref<engine::GameObject> _selectedVisual;
    engine::Ref<engine::GameObject> _unselectedVisual;
    bool _selected = false;
};

}  // namespace vxc
