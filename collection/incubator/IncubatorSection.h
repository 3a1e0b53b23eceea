#pragma once
// IncubatorSection: the incubator on the my-aliens screen: "n EGG(S) AVAILABLE" and one tile per
// incubator slot. SetUpSlots derives each tile's state from the player's eggs: the i-th egg in
// progress is hatching while its HatchedAtSeconds is a whole number of at least 1 and finished
// otherwise; tiles past the bought slots (standard plus extra) are locked; the rest are empty.
// While enabled it rebuilds the tiles from every egg-data change that carries both egg lists.
//
// Tile taps: a hatching egg opens the hatch boost popup (when its timer ends while the popup is
// open, the egg is claimed and the popup goes); a finished egg is claimed on the server and the
// verdict shown in the hatched popup; a locked tile opens the slot purchase popup. Popups are
// created under the parent of the spawn object.
//
// Part of the my-aliens screen's template: "Incubator" with "EggsAvailableText", "Slots" (the
// tiles "Slot0" to "Slot3") and "PopupSpawn".

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "collection/incubator/IncubatorSlot.h"
#include "core/records/EggData.h"
#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Task.h"
#include "engine/ui/Color.h"
#include "engine/ui/Text.h"

namespace vxc {

class IncubatorSection : public engine::Component {
public:
    static constexpr char AVAILABLE_EGGS_SUFFIX_SINGULAR[] = " EGG AVAILABLE";
    static constexpr char AVAILABLE_EGGS_SUFFIX_PLURAL[] = " EGGS AVAILABLE";
    static constexpr char HATCH_BOOST_POPUP[] = "HatchBoostPopup";
    static constexpr char EGG_HATCHED_POPUP[] = "EggHatchedPopup";
    static constexpr char PURCHASE_SLOT_POPUP[] = "PurchaseSlotPopup";
    static constexpr engine::Color DEFAULT_EGGS_COLOR{0.49f, 0.15f, 0.70f, 1.0f};

    void Init();
    void ChangeText();
    void SetUpSlots();

    // The tile handlers.
    void OnHatchBoost(const Egg& egg);
    engine::Task<void> OnEggClaim(Egg egg);
    void OnSlotPurchase();
    void OnEggHatched(IncubatorSlot& slot, const Egg& egg);

    std::vector<IncubatorSlot*> Slots() const;

    // Designer set-up.
    void SetIncubatorSlots(std::vector<IncubatorSlot*> slots);
    void SetEggsAvailableText(engine::Text* text) { _eggsAvailableText = text; }
    void SetSpawnTransform(engine::GameObject* spawn) { _spawnTransform = spawn; }
    void SetEggsColor(engine::Color color) { _eggsColor = color; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    struct SlotHandlers {
        engine::Ref<IncubatorSlot> slot;
        std::optional<engine::SubscriptionId> boost;
        std::optional<engine::SubscriptionId> hatched;
        std::optional<engine::SubscriptionId> claim;
        std::optional<engine::SubscriptionId> purchase;
    };

    void RemoveHandlers();
    void RemoveBoostHandler(SlotHandlers& entry);
    void AddClaimHandler(SlotHandlers& entry);
    engine::GameObject* PopupParent() const;

    // Marks the tile of that egg busy (its button off) or gives it its set-up again.
    void SetEggSlotBusy(const std::string& eggUid, bool busy);

    std::vector<SlotHandlers> _incubatorSlots;
    // Eggs whose claim is on its way: one claim, and one result popup, per egg.
    std::set<std::string> _claimsRunning;
    engine::Ref<engine::Text> _eggsAvailableText;
    std::string _hatchBoostPopup = HATCH_BOOST_POPUP;
    std::string _eggHatchedPopup = EGG_HATCHED_POPUP;
    std::string _purchaseSlotPopup = PURCHASE_SLOT_POPUP;
    engine::Ref<engine::GameObject> _spawnTransform;
    engine::Color _eggsColor = DEFAULT_EGGS_COLOR;
    engine::Subscription _eggDataChanged;
};

}  // namespace vxc
