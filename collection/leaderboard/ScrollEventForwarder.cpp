/*
 * Relays four pointer gestures, unchanged, to a scroll view that Start looks up once. Until Start
 * has run the reference is empty and gestures go nowhere, and the lookup is not repeated if the
 * object later moves to another parent.
 */
#include "collection/leaderboard/ScrollEventForwarder.h"

namespace vxc {

void ScrollEventForwarder::Start() {
    _parentScrollRect =
        engine::Ref<engine::ScrollRect>(gameObject().GetComponentInParent<engine::ScrollRect>());
}

void ScrollEventForwarder::OnScroll(engine::PointerEventData& eventData) {
    if (_parentScrollRect) _parentScrollRect->OnScroll(eventData);
}

void ScrollEventForwarder::OnBeginDrag(engine::PointerEventData& eventData) {
    if (_parentScrollRect) _parentScrollRect->OnBeginDrag(eventData);
}

void ScrollEventForwarder::OnDrag(engine::PointerEventData& eventData) {
    if (_parentScrollRect) _parentScrollRect->OnDrag(eventData);
}

void ScrollEventForwarder::OnEndDrag(engine::PointerEventData& eventData) {
    if (_parentScrollRect) _parentScrollRect->OnEndDrag(eventData);
}

}  // namespace vxc
