#pragma once
// ButtonHighlight: shows or hides a button's highlight object.

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"

namespace vxc {

class ButtonHighlight : public engine::Component {
public:
    void HighlightButton();
    void UnhighlightButton();

    // Designer set-up.
    void SetHighlight(engine::GameObject* highlight) { _highlight = highlight; }

private:
    engine::Ref<engine::GameObject> _highlight;
};

}  // namespace vxc
