/*
 * Raises onClick when operable, and marks a left click as used only if it acted.
 */
#include "engine/ui/Button.h"

namespace vxc::engine {

bool Button::Click() {
    if (!CanOperate()) return false;
    onClick.Invoke();
    return true;
}

void Button::OnPointerClick(PointerEventData& eventData) {
    if (eventData.button != 0) return;
    if (Click()) eventData.used = true;
}

}  // namespace vxc::engine
