#pragma once
// AuthButtonHighlight: on a login-option button, the pointer over the button scales its graphic
// up (Highlight) and leaving it scales the graphic back (UnHighlight); enabling the component
// starts unhighlighted. The z scale is set to 0, as the button graphics are flat.

#include "engine/Component.h"
#include "engine/Geometry.h"
#include "engine/Ref.h"
#include "engine/ui/PointerEvents.h"

namespace vxc {

class AuthButtonHighlight : public engine::Component,
                            public engine::IPointerEnterHandler,
                            public engine::IPointerExitHandler {
public:
    static constexpr float DEFAULT_HIGHLIGHTED_SCALE = 1.1f;

    // Designer set-up: the object whose transform is the button's graphic, and the two scales.
    void SetButtonGraphic(engine::GameObject* graphic) { _buttonGraphic = graphic; }
    void SetScales(engine::Vector2 unhighlighted, engine::Vector2 highlighted) {
        _unhighlightedButtonScale = unhighlighted;
        _highlightedButtonScale = highlighted;
    }

    void Highlight();
    void UnHighlight();

    void OnPointerEnter(engine::PointerEventData& eventData) override;
    void OnPointerExit(engine::PointerEventData& eventData) override;

protected:
    void OnEnable() override;

private:
    void SetScale(engine::Vector2 scale);

    engine::Ref<engine::GameObject> _buttonGraphic;
    engine::Vector2 _unhighlightedButtonScale{1.0f, 1.0f};
    engine::Vector2 _highlightedButtonScale{DEFAULT_HIGHLIGHTED_SCALE, DEFAULT_HIGHLIGHTED_SCALE};
};

}  // namespace vxc
