/*
 * Looks the scroll view up once, in Start, and passes the three drag events on to it. The
 * interactable switch does not depend on that lookup, so it also happens when no scroll view was
 * found.
 */
#include "core/widgets/DraggableButton.h"

#include "engine/GameObject.h"

namespace vxc {

void DraggableButton::Start() {
    Button::Start();
    _scrollRect = engine::Ref<engine::ScrollRect>(gameObject().GetComponentInParent<engine::ScrollRect>());
}

void DraggableButton::OnBeginDrag(engine::PointerEventData& eventData) {
    if (engine::ScrollRect* target = _scrollRect.Get()) target->OnBeginDrag(eventData);
}

void DraggableButton::OnDrag(engine::PointerEventData& eventData) {
    if (engine::ScrollRect* target = _scrollRect.Get()) target->OnDrag(eventData);
    // Set on drag moves, not on begin-drag; OnEndDrag is what undoes it.
    SetInteractable(false);
}

void DraggableButton::OnEndDrag(engine::PointerEventData& eventData) {
    if (engine::ScrollRect* target = _scrollRect.Get()) target->OnEndDrag(eventData);
    SetInteractable(true);
}

}  // namespace vxc
