#pragma once
// CanvasModifier: when it starts, resets the square panel's local scale to 1 and switches the
// overlay image on when one is set.

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/ui/Image.h"

namespace vxc {

class CanvasModifier : public engine::Component {
public:
    // Designer set-up; the overlay may be absent.
    void SetOverlay(engine::Image* overlay) { _overlay = overlay; }
    void SetSquarePanel(engine::GameObject* squarePanel) { _squarePanel = squarePanel; }

protected:
    void Start() override;

private:
    engine::Ref<engine::Image> _overlay;
    engine::Ref<engine::GameObject> _squarePanel;
};

}  // namespace vxc
