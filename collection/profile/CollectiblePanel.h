#pragma once
// CollectiblePanel: the collectibles tab: a full-screen panel whose own tabs show one of the
// trophies, emotes, borders and arena backgrounds sub-panels at a time.

#include <map>

#include "collection/profile/CollectibleSubpanel.h"
#include "collection/profile/ProfilePanel.h"

namespace vxc {

class CollectiblePanel : public ProfilePanel {
public:
    void OnPanelSwitched(CollectiblePanelType type);

    // Designer set-up.
    void SetPanels(std::map<CollectiblePanelType, CollectibleSubpanelBase*> panels,
                   CollectiblePanelController* buttons);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    std::map<CollectiblePanelType, engine::Ref<CollectibleSubpanelBase>> _panels;
    engine::Ref<CollectiblePanelController> _collectiblePanelButtons;
    std::optional<engine::SubscriptionId> _switched;
};

// The friends tab: a full-screen panel with designer content only.
class FriendsPanel : public ProfilePanel {};

}  // namespace vxc
