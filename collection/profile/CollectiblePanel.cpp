/*
 * Shows one collectibles sub-panel at a time, following the tab controller handed to SetPanels.
 * The subscription to that controller lasts from OnEnable to OnDisable, nested inside the base
 * class's own set-up and teardown.
 */
#include "collection/profile/CollectiblePanel.h"

namespace vxc {

void CollectiblePanel::SetPanels(std::map<CollectiblePanelType, CollectibleSubpanelBase*> panels,
                                 CollectiblePanelController* buttons) {
    _panels.clear();
    for (auto [type, panel] : panels) _panels[type] = panel;
    _collectiblePanelButtons = buttons;
}

void CollectiblePanel::OnEnable() {
    ProfilePanel::OnEnable();
    if (!_collectiblePanelButtons) return;
    engine::Ref<CollectiblePanel> self(this);
    _switched = _collectiblePanelButtons->OnPanelSwitched.Subscribe([self](CollectiblePanelType type) {
        if (self) self->OnPanelSwitched(type);
    });
}

void CollectiblePanel::OnDisable() {
    if (_collectiblePanelButtons && _switched)
        _collectiblePanelButtons->OnPanelSwitched.Unsubscribe(*_switched);
    _switched.reset();
    ProfilePanel::OnDisable();
}

void CollectiblePanel::OnPanelSwitched(CollectiblePanelType type) {
    // A type without an entry, such as None in the map ProfileScreen builds, hides every
    // sub-panel.
    for (auto& [key, panel] : _panels) {
        if (panel) panel->gameObject().SetActive(key == type);
    }
}

}  // namespace vxc
