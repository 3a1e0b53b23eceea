/*
 * Shows one alien as a tile and reports taps without deciding anything itself. A click raises
 * OnAlienSelected with the tile as argument, and the subscriber answers by calling Select or
 * Unselect, which only switch the checkmark.
 */
#include "collection/skilltree/TransmuteSlot.h"

#include "collection/common/CollectionUi.h"
#include "core/screens/ScreenTemplates.h"
#include "engine/Templates.h"
#include "engine/ui/Button.h"

namespace vxc {

void TransmuteSlot::SetWidgets(engine::Text* alienName, engine::GameObject* checkmarkIcon) {
    _alienName = alienName;
    _checkmarkIcon = checkmarkIcon;
}

void TransmuteSlot::Init(const OwnedAlien& alien) {
    _alien = alien;
    // Image 0 is the "Picture" that RegisterTemplate adds, not the slot icon.
    if (engine::Image* picture = AdditionalImage(0)) picture->SetSprite(CollectionUi::IconName(alien.Name));
    if (_alienName) _alienName->SetText(ScreenTemplates::ToUpper(alien.Name));
}

// Leaves the checkmark alone, so a tap with no subscriber changes nothing on the tile.
void TransmuteSlot::ClickAlien() { OnAlienSelected.Invoke(*this); }

void TransmuteSlot::Select() {
    if (_checkmarkIcon) _checkmarkIcon->SetActive(true);
}

void TransmuteSlot::Unselect() {
    if (_checkmarkIcon) _checkmarkIcon->SetActive(false);
}

void TransmuteSlot::RegisterTemplate() {
    engine::Templates::Register(TEMPLATE_NAME, [](engine::GameObject& holder) -> engine::GameObject& {
        auto& root = engine::GameObject::Create(TEMPLATE_NAME, &holder, true);
        auto& button = root.AddComponent<engine::Button>();
        auto& slot = root.AddComponent<TransmuteSlot>();
        slot.SetSlotIcon(&ScreenTemplates::AddImage(root, "SlotIcon"));
        slot.SetAdditionalImages({&ScreenTemplates::AddImage(root, "Picture")});
        auto& checkmark = ScreenTemplates::AddImage(root, "Checkmark").gameObject();
        // The checkmark is also what IsSelected reads, so a new tile has to start with it hidden.
        checkmark.SetActive(false);
        slot.SetWidgets(&ScreenTemplates::AddText(root, "AlienName"), &checkmark);
        engine::Ref<TransmuteSlot> target(slot);
        button.onClick.Subscribe([target] {
            if (target) target->ClickAlien();
        });
        return root;
    });
}

}  // namespace vxc
