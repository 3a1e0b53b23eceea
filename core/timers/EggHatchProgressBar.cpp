/*
 * Shows hatching progress as fill and colour: 0.99 is still _normalColor, 1 is _completedColor.
 */
#include "core/timers/EggHatchProgressBar.h"

namespace vxc {

void EggHatchProgressBar::UpdateBar(float amount) {
    SetFill(amount);
    if (engine::Image* image = _filledBar.Get())
        image->SetColor(amount < 1.0f ? _normalColor : _completedColor);
}

}  // namespace vxc
