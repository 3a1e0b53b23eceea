#include "menu/BattleArenaAlienSlot.h"

#include "core/screens/ScreenTemplates.h"
#include "core/timers/AlienHealProgressBar.h"
#include "core/timers/TimerDisplay.h"
#include "core/widgets/ButtonHighlight.h"
#include "core/widgets/WidgetTemplates.h"
#include "engine/GameObject.h"
#include "engine/Templates.h"
#include "engine/ui/Button.h"
#include "menu/MatchFlow.h"

namespace vxc {

void BattleArenaAlienSlot::Init(const std::optional<Sprite>& slotSprite,
                                const std::optional<OwnedAlien>& alien) {
    AlienSlot::Init(slotSprite, alien);
    Paint(engine::Color::White());
    _dimmed = false;
    if (!_alien) return;
    const auto arenas = MatchFlow::Arenas();
    const bool listed = arenas && arenas->ContainsAlien(*_alien);
    if (listed) return;
    if (MatchFlow::BattleArenaMode() || !_equipping) {
        Paint(_disabledAlienColor);
        _dimmed = true;
    }
}

void BattleArenaAlienSlot::Paint(engine::Color color) {
    if (engine::Image* icon = SlotIcon()) icon->SetColor(color);
    if (engine::Image* picture = AdditionalImage(0)) picture->SetColor(color);
    if (engine::Text* text = _slotText.Get()) text->SetColor(color);
}

void BattleArenaAlienSlot::RegisterTemplate() {
    engine::Templates::Register(TEMPLATE_NAME, [](engine::GameObject& holder) -> engine::GameObject& {
        auto& root = engine::GameObject::Create(TEMPLATE_NAME, &holder, true);
        auto& button = root.AddComponent<engine::Button>();
        auto& highlight = root.AddComponent<ButtonHighlight>();
        auto& slot = root.AddComponent<BattleArenaAlienSlot>();
        auto& highlightObject = engine::GameObject::Create("Highlight", &root, true);
        highlightObject.SetActive(false);
        highlight.SetHighlight(&highlightObject);
        slot.SetSlotIcon(&ScreenTemplates::AddImage(root, "SlotIcon"));
        slot.SetAdditionalImages({&ScreenTemplates::AddImage(root, "Picture")});
        slot.SetAlienShadow(&ScreenTemplates::AddImage(root, "Shadow"));
        slot.SetSlotText(&ScreenTemplates::AddText(root, "SlotText"));
        auto& healTimeText = ScreenTemplates::AddText(root, "HealTime");
        auto& healTime = healTimeText.gameObject().AddComponent<TimerDisplay>();
        healTime.SetTimerText(&healTimeText);
        slot.SetHealTime(&healTime);
        auto& healBarObject = engine::GameObject::Create("HealBar", &root, true);
        auto& healBar = healBarObject.AddComponent<AlienHealProgressBar>();
        healBar.SetFilledBar(&ScreenTemplates::AddImage(healBarObject, "Fill"));
        slot.SetProgressBar(&healBar);
        slot.SetHighlight(&highlight);
        slot.SetButton(&button);
        slot.SetMaterials(WidgetTemplates::GRAYSCALE_MATERIAL, "");
        slot.SetLockedImage(Sprite{WidgetTemplates::LOCKED_SPRITE});
        return root;
    });
}

}  // namespace vxc
