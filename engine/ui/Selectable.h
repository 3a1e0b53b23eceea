#pragma once
// Selectable: base of the widgets a player operates (Button, Toggle, Dropdown, InputField).
// `interactable` is the widget's own switch, apart from the component's enabled state. A
// player can operate it only while CanOperate holds: the object is active in the
// hierarchy, the component enabled, it is interactable and no enclosing CanvasGroup
// forbids interaction.

#include "engine/Ref.h"
#include "engine/ui/Graphic.h"

namespace vxc::engine {

class Selectable : public Component {
public:
    bool interactable() const { return _interactable; }
    void SetInteractable(bool value) { _interactable = value; }
    // Interactable, and allowed by every CanvasGroup above.
    bool IsInteractable() const;
    bool CanOperate() const;

    // The graphic that shows the widget's state (its colour is what the game tints).
    Ref<Graphic> targetGraphic() const { return _targetGraphic; }
    void SetTargetGraphic(Ref<Graphic> graphic) { _targetGraphic = std::move(graphic); }

private:
    bool _interactable = true;
    Ref<Graphic> _targetGraphic;
};

}  // namespace vxc::engine
