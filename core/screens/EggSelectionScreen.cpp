/*
 * Fills the egg grid from the stored player data and keeps one subscription per slot. SetUpSlots
 * reads the available eggs, reuses or instantiates a slot for each, initialises it and routes its
 * tap to OnEggSelected. The slot list pairs each slot with its subscription id, which OnDisable
 * uses to detach the handlers, since these capture this screen.
 */
#include "core/screens/EggSelectionScreen.h"

#include <algorithm>
#include <cmath>

#include "core/state/LocalDataStorage.h"
#include "engine/Log.h"
#include "engine/RectTransform.h"
#include "engine/Templates.h"

namespace vxc {

void EggSelectionScreen::Start() { SetUpSlots(); }

void EggSelectionScreen::OnDisable() { UnsubscribeSlots(); }

void EggSelectionScreen::UnsubscribeSlots() {
    for (SlotSubscription& entry : _eggSlots) {
        // The slot Ref may be empty by now, so it is tested first. The id is cleared either way,
        // which makes a repeated call harmless.
        if (entry.slot && entry.id) entry.slot->OnEggSelected.Unsubscribe(*entry.id);
        entry.id.reset();
    }
}

std::vector<EggSelectSlot*> EggSelectionScreen::Slots() const {
    std::vector<EggSelectSlot*> slots;
    for (const SlotSubscription& entry : _eggSlots) {
        if (entry.slot) slots.push_back(entry.slot.Get());
    }
    return slots;
}

void EggSelectionScreen::SetUpSlots() {
    LocalDataStorage* storage = LocalDataStorage::Instance();
    std::shared_ptr<EggData> eggData =
        storage && storage->PlayerData ? storage->PlayerData->GetEggData() : nullptr;
    const std::vector<Egg> noEggs;
    // Missing storage, player data or egg list all lead to the empty list, so the loop below does
    // nothing. The reference points into eggData or at noEggs, and both live until the method
    // returns.
    const std::vector<Egg>& eggs = eggData && eggData->EggsAvailable ? *eggData->EggsAvailable : noEggs;

    engine::RectTransform* content = _contentRect ? _contentRect->rectTransform() : nullptr;
    engine::Vector2 cell = _gridLayout ? _gridLayout->cellSize() : engine::Vector2{};
    engine::Vector2 spacing = _gridLayout ? _gridLayout->spacing() : engine::Vector2{};
    float width = content ? content->sizeDelta().x : 0.0f;
    // A content width of 650 with cells of 200 and spacing of 10 gives 650 / 210, rounded down to
    // 3 columns.
    float step = cell.x + spacing.x;
    // At least one column: a grid narrower than a cell (or unset) still holds the eggs.
    int columns = step > 0.0f ? static_cast<int>(std::floor(width / step)) : 1;
    columns = std::max(columns, 1);

    bool added = false;
    for (std::size_t i = 0; i < eggs.size(); ++i) {
        // At most one slot is added per pass, so a missing slot is always the next one at the end
        // of the list and index i is valid after the push.
        if (i >= _eggSlots.size()) {
            engine::GameObject* object = engine::Templates::Instantiate(_eggSlotPrefab, _contentRect.Get());
            EggSelectSlot* made = object ? object->GetComponent<EggSelectSlot>() : nullptr;
            if (!made) {
                if (object) {
                    engine::Debug::LogError("EggSelectionScreen: template " + _eggSlotPrefab +
                                            " has no EggSelectSlot");
                    engine::Object::Destroy(object);
                }
                // Stops instead of moving on to the next egg: the template would most likely fail
                // again, and the list must not fall behind the index.
                break;
            }
            _eggSlots.push_back({engine::Ref<EggSelectSlot>(made), std::nullopt});
            added = true;
        }
        SlotSubscription& entry = _eggSlots[i];
        if (!entry.slot) continue;
        entry.slot->Init(eggs[i], _scrollRect.Get());
        // Drops the earlier subscription first, so that calling SetUpSlots again does not make one
        // tap reach OnEggSelected twice.
        if (entry.id) entry.slot->OnEggSelected.Unsubscribe(*entry.id);
        entry.id = entry.slot->OnEggSelected.Subscribe(
            [this](const Egg& egg, EggSelectSlot& slot) { OnEggSelected(egg, slot); });
    }

    if (added && content && _gridLayout) {
        // Division rounded up: 7 eggs in 3 columns give (7 + 3 - 1) / 3 = 3 rows. With cells 200
        // high and spacing of 10, the height is 600 + 30 plus the padding and the extra 100.
        int rows = static_cast<int>((eggs.size() + static_cast<std::size_t>(columns) - 1) /
                                    static_cast<std::size_t>(columns));
        engine::RectOffset padding = _gridLayout->padding();
        float height = cell.y * static_cast<float>(rows) + spacing.y * static_cast<float>(rows) +
                       static_cast<float>(padding.top + padding.bottom) + CONTENT_EXTRA_HEIGHT;
        content->SetSizeDelta({content->sizeDelta().x, height});
    }
}

}  // namespace vxc
