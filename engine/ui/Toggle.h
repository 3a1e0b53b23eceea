#pragma once
// Toggle: an on/off switch, optionally one of a ToggleGroup. SetIsOn raises onValueChanged
// (with the new state) when the state changes; SetIsOnWithoutNotify does not. Click() is a
// press by the player: it flips the toggle while it can be operated, except that a toggle
// that is on in a group without allowSwitchOff stays on. Its `graphic` (the check mark) is
// enabled exactly while on.

#include "engine/Event.h"
#include "engine/Ref.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/Selectable.h"

namespace vxc::engine {

class ToggleGroup;

class Toggle : public Selectable, public IPointerClickHandler {
public:
    ~Toggle() override;

    Event<bool> onValueChanged;

    bool isOn() const { return _isOn; }
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);

    Ref<ToggleGroup> group() const { return _group; }
    void SetGroup(ToggleGroup* group);

    Ref<Graphic> graphic() const { return _graphic; }
    void SetGraphic(Ref<Graphic> graphic);

    bool Click();
    void OnPointerClick(PointerEventData& eventData) override;

private:
    void Apply(bool on, bool notify);

    bool _isOn = false;
    Ref<ToggleGroup> _group;
    Ref<Graphic> _graphic;
};

}  // namespace vxc::engine
