/*
 * Holds Refs to the member toggles and turns them off through Toggle::SetIsOn, so their handlers
 * run during its loops.
 */
#include "engine/ui/ToggleGroup.h"

#include <algorithm>

#include "engine/ui/Toggle.h"

namespace vxc::engine {

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> on;
    for (auto& ref : _toggles) {
        if (auto* toggle = ref.Get(); toggle && toggle->isOn()) on.push_back(toggle);
    }
    return on;
}

void ToggleGroup::SetAllTogglesOff() {
    // Loops over a copy, because a handler may call SetGroup and change the list.
    auto toggles = _toggles;
    for (auto& ref : toggles) {
        if (auto* toggle = ref.Get()) toggle->SetIsOn(false);
    }
}

void ToggleGroup::Register(Toggle& toggle) {
    Ref<Toggle> ref(toggle);
    if (std::find(_toggles.begin(), _toggles.end(), ref) == _toggles.end()) _toggles.push_back(ref);
}

void ToggleGroup::Unregister(Toggle& toggle) {
    // Refs to destroyed toggles are dropped in the same pass.
    std::erase_if(_toggles, [&toggle](const Ref<Toggle>& ref) { return !ref || ref.Get() == &toggle; });
}

void ToggleGroup::NotifyToggleOn(Toggle& on) {
    auto toggles = _toggles;
    for (auto& ref : toggles) {
        // Turning off does not call back into the group, so this cannot recurse.
        if (auto* toggle = ref.Get(); toggle && toggle != &on) toggle->SetIsOn(false);
    }
}

}  // namespace vxc::engine
