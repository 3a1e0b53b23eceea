/*
 * Combines the widget's own switch with the CanvasGroups around it, then adds the active and
 * enabled check.
 */
#include "engine/ui/Selectable.h"

#include "engine/GameObject.h"
#include "engine/ui/CanvasGroup.h"

namespace vxc::engine {

bool Selectable::IsInteractable() const {
    return _interactable && CanvasGroup::AllowsInteraction(gameObject());
}

bool Selectable::CanOperate() const { return IsActiveAndEnabled() && IsInteractable(); }

}  // namespace vxc::engine
