/*
 * Tints an alien tile by arena admission: Init lets the base class set the tile up, then checks
 * its alien against the arenas from MatchFlow and repaints through Paint.
 */
#include "menu/BattleArenaAlienSlot.h"

#include "core/widgets/WidgetTemplates.h"
#include "engine/GameObject.h"
#include "engine/Templates.h"
#include "menu/MatchFlow.h"

namespace vxc {

void BattleArenaAlienSlot::Init(const std::optional<Sprite>& slotSprite,
                                const std::optional<OwnedAlien>& alien) {
    AlienSlot::Init(slotSprite, alien);
    // Resets the tint first, because a reused tile may still be dimmed from its previous alien.
    Paint(engine::Color::White());
    _dimmed = false;
    if (!_alien) return;
    const auto arenas = MatchFlow::Arenas();
    // Without arena data no alien counts as listed.
    const bool listed = arenas && arenas->ContainsAlien(*_alien);
    if (listed) return;
    // An unlisted alien stays white in one case: an equipping tile outside arena mode.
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
        return WidgetTemplates::BuildAlienSlot(holder, TEMPLATE_NAME, [](engine::GameObject& root) -> AlienSlot& {
            return root.AddComponent<BattleArenaAlienSlot>();
        });
    });
}

}  // namespace vxc
