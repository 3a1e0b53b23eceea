#pragma once
// AliensSection: the grid of the player's aliens. Init(aliens) rebuilds the whole grid: one
// tappable slot per alien in order, then empty "LOCKED" places up to PlayerData's MaxAliens, and
// the count text "n/MaxAliens" in white. A limit of exactly 60 shows the content at twice its
// designed height (the designed height otherwise, however often the grid is rebuilt).
//
// While enabled it rebuilds from PlayerData's aliens when egg data arrives with both egg lists
// and when the skill-tree screen closes. A tapped slot opens, under the parent of the spawn
// object, the detail popup of a healthy alien (IsHealthy exactly "true") or the healing popup of
// any other; when the heal timer ends while the healing popup is open, the detail popup of that
// alien replaces it. A slot whose alien is no longer in the player's list opens nothing.
// Main thread only.
#include <optional>
#include <string>
#include <vector>

#include "core/records/EggData.h"
#include "core/screens/GameScreenType.h"
#include "core/screens/IAlienPopup.h"
#include "core/widgets/AlienSlot.h"
#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/ui/Text.h"

namespace vxc {

class AliensSection : public engine::Component {
public:
    static constexpr char DEFAULT_SLOT_TEMPLATE[] = "AlienSlot";
    // The popups' templates (the collection screens register them): an IAlienPopup on the
    // detail popup's root, an IAlienHealingPopup on the healing popup's.
    static constexpr char DEFAULT_DETAIL_POPUP_TEMPLATE[] = "AlienDetailPopup";
    static constexpr char DEFAULT_HEALING_POPUP_TEMPLATE[] = "AlienHealingPopup";
    static constexpr int DOUBLE_HEIGHT_MAX_ALIENS = 60;

    void Init(const std::vector<OwnedAlien>& aliens);
    void ChangeAlienCount(const std::vector<OwnedAlien>& aliens);
    void ChangeAlienCount(int customValue);
    void SetUpSlots(const std::vector<OwnedAlien>& aliens);

    // The slots made by the last rebuild, in grid order.
    std::vector<AlienSlot*> Slots() const;

    // Designer set-up: template names, widgets and the occupied slot sprite.
    void SetTemplates(std::string alienHealingPopup, std::string alienDetailPopup,
                      std::string alienSlotPrefab);
    void SetAlienCountText(engine::Text* text) { _alienCountText = text; }
    void SetSlotSpawnTransform(engine::GameObject* parent) { _slotSpawnTrasnform = parent; }
    void SetSpawnTransform(engine::GameObject* spawn) { _spawnTrasnform = spawn; }
    void SetContentTransform(engine::GameObject* content);
    void SetOccupiedSprite(std::optional<Sprite> sprite) { _occupiedSprite = std::move(sprite); }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    struct SlotSubscription {
        engine::Ref<AlienSlot> slot;
        std::optional<engine::SubscriptionId> id;
    };

    void UnsubscribeSlots();
    void Rebuild();
    void HandleEggDataChanged(const std::shared_ptr<EggData>& eggData);
    void HandleScreenClosed(GameScreenType screenType);
    void HandleSlotClicked(AlienSlot& slot);
    void OpenDetailPopup(const OwnedAlien& alien);
    void OpenHealingPopup(const OwnedAlien& alien);
    engine::GameObject* PopupParent() const;
    int MaxAliens() const;
    void SizeContent(int maxAliens);

    std::string _alienHealingPopup = DEFAULT_HEALING_POPUP_TEMPLATE;
    std::string _alienDetailPopup = DEFAULT_DETAIL_POPUP_TEMPLATE;
    std::string _alienSlotPrefab = DEFAULT_SLOT_TEMPLATE;
    engine::Ref<engine::Text> _alienCountText;
    engine::Ref<engine::GameObject> _slotSpawnTrasnform;
    engine::Ref<engine::GameObject> _spawnTrasnform;
    engine::Ref<engine::GameObject> _contentTrasnform;
    std::optional<float> _designedContentHeight;
    std::optional<Sprite> _occupiedSprite;
    std::vector<SlotSubscription> _alienSlots;
    engine::Subscription _eggDataChanged;
    engine::Subscription _screenClosed;
};

}  // namespace vxc
