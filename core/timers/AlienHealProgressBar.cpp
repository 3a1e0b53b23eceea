/*
 * Fills the bar with healing progress, emptying it at 1.
 */
#include "core/timers/AlienHealProgressBar.h"

namespace vxc {

void AlienHealProgressBar::UpdateBar(float amount) {
    SetFill(amount);
    if (amount >= 1.0f) SetFill(0.0f);
}

}  // namespace vxc
