#pragma once
// EggSelectionScreen: base of the screens that let the player pick one of the available eggs
// (PlayerData's EggsAvailable). When the screen starts it fills its grid once: one slot per egg
// in order (slots already there are reused; extra ones stay as they are), each tap reaching
// OnEggSelected; when slots were added the content is sized to the rows the eggs need. A grid
// narrower than one cell counts as one column. Main thread only.
#include <string>
#include <vector>

#include "core/screens/BaseScreen.h"
#include "core/widgets/EggSelectSlot.h"
#include "engine/Event.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/ScrollRect.h"

namespace vxc {

class EggSelectionScreen : public BaseScreen {
public:
    static constexpr char DEFAULT_SLOT_TEMPLATE[] = "EggSelectSlot";
    // Room left below the last row.
    static constexpr float CONTENT_EXTRA_HEIGHT = 100.0f;

    virtual void OnEggSelected(const Egg& egg, EggSelectSlot& slot) = 0;
    void SetUpSlots();
    std::vector<EggSelectSlot*> Slots() const;

    // Designer set-up.
    void SetEggSlotPrefab(std::string templateName) { _eggSlotPrefab = std::move(templateName); }
    void SetGridLayout(engine::GridLayoutGroup* gridLayout) { _gridLayout = gridLayout; }
    void SetContentRect(engine::GameObject* contentRect) { _contentRect = contentRect; }
    void SetScrollRect(engine::ScrollRect* scrollRect) { _scrollRect = scrollRect; }

protected:
    void Start() override;
    void OnDisable() override;

private:
    struct SlotSubscription {
        engine::Ref<EggSelectSlot> slot;
        std::optional<engine::SubscriptionId> id;
    };
    void UnsubscribeSlots();

    std::string _eggSlotPrefab = DEFAULT_SLOT_TEMPLATE;
    engine::Ref<engine::GridLayoutGroup> _gridLayout;
    engine::Ref<engine::GameObject> _contentRect;
    engine::Ref<engine::ScrollRect> _scrollRect;
    std::vector<SlotSubscription> _eggSlots;
};

}  // namespace vxc
