/*
 * Turns pointer enter and exit into one of two stored scales on the button's graphic. Enabling
 * resets the scale, so a button hidden while highlighted does not come back enlarged.
 */
#include "account/AuthButtonHighlight.h"

#include "engine/GameObject.h"

namespace vxc {

void AuthButtonHighlight::OnEnable() { UnHighlight(); }

void AuthButtonHighlight::Highlight() { SetScale(_highlightedButtonScale); }

void AuthButtonHighlight::UnHighlight() { SetScale(_unhighlightedButtonScale); }

void AuthButtonHighlight::OnPointerEnter(engine::PointerEventData&) { Highlight(); }

void AuthButtonHighlight::OnPointerExit(engine::PointerEventData&) { UnHighlight(); }

void AuthButtonHighlight::SetScale(engine::Vector2 scale) {
    if (engine::GameObject* graphic = _buttonGraphic.Get())
        graphic->transform().SetLocalScale({scale.x, scale.y, 0.0f});
}

}  // namespace vxc
