/*
 * Applies both settings once at start, skipping whichever reference is unset.
 */
#include "core/screens/CanvasModifier.h"

namespace vxc {

void CanvasModifier::Start() {
    if (_squarePanel) _squarePanel->transform().SetLocalScale(engine::Vector3::One());
    if (_overlay) _overlay->SetEnabled(true);
}

}  // namespace vxc
