/*
 * Both setters and the player's click end in Apply, which stores the state, enables or disables
 * the graphic, lets the group turn the others off and then raises the event.
 */
#include "engine/ui/Toggle.h"

#include "engine/ui/ToggleGroup.h"

namespace vxc::engine {

Toggle::~Toggle() {
    if (auto* group = _group.Get()) group->Unregister(*this);
}

void Toggle::SetIsOn(bool on) { Apply(on, true); }
void Toggle::SetIsOnWithoutNotify(bool on) { Apply(on, false); }

void Toggle::Apply(bool on, bool notify) {
    if (on == _isOn) return;
    // Stored before any call out, so a handler that sets the same value again returns at once.
    _isOn = on;
    if (auto* graphic = _graphic.Get()) graphic->SetEnabled(on);
    // The others go off before this one reports, so handlers see the group settled.
    if (on) {
        if (auto* group = _group.Get()) group->NotifyToggleOn(*this);
    }
    if (notify) onValueChanged.Invoke(on);
}

void Toggle::SetGroup(ToggleGroup* group) {
    if (auto* old = _group.Get()) old->Unregister(*this);
    _group = Ref<ToggleGroup>(group);
    if (group) {
        group->Register(*this);
        // A toggle that joins while on wins over the member that was on.
        if (_isOn) group->NotifyToggleOn(*this);
    }
}

void Toggle::SetGraphic(Ref<Graphic> graphic) {
    _graphic = std::move(graphic);
    if (auto* shown = _graphic.Get()) shown->SetEnabled(_isOn);
}

bool Toggle::Click() {
    if (!CanOperate()) return false;
    auto* group = _group.Get();
    // Stays on but returns true, so the click still counts as used.
    if (_isOn && group && !group->allowSwitchOff()) return true;
    SetIsOn(!_isOn);
    return true;
}

void Toggle::OnPointerClick(PointerEventData& eventData) {
    if (eventData.button != 0) return;
    if (Click()) eventData.used = true;
}

}  // namespace vxc::engine
