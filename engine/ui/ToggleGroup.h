#pragma once
// ToggleGroup: at most one of its toggles is on. Turning one on turns the others off;
// without allowSwitchOff the player cannot turn the one that is on off.

#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"

namespace vxc::engine {

class Toggle;

class ToggleGroup : public Component {
public:
    bool allowSwitchOff() const { return _allowSwitchOff; }
    void SetAllowSwitchOff(bool value) { _allowSwitchOff = value; }

    // The live member toggles that are on.
    std::vector<Toggle*> ActiveToggles() const;
    bool AnyTogglesOn() const { return !ActiveToggles().empty(); }
    void SetAllTogglesOff();

private:
    friend class Toggle;
    void Register(Toggle& toggle);
    void Unregister(Toggle& toggle);
    // Turns every member but `on` off, with notification.
    void NotifyToggleOn(Toggle& on);

    bool _allowSwitchOff = false;
    std::vector<Ref<Toggle>> _toggles;
};

}  // namespace vxc::engine
