/*
 * Settles the target once, in Start, then forwards scroll events to it unchanged; a target set
 * before Start skips the search.
 */
#include "core/widgets/PassScrollToParent.h"

#include "engine/GameObject.h"

namespace vxc {

void PassScrollToParent::Start() {
    if (!_scrollRect)
        _scrollRect =
            engine::Ref<engine::ScrollRect>(gameObject().GetComponentInParent<engine::ScrollRect>());
}

void PassScrollToParent::OnScroll(engine::PointerEventData& eventData) {
    if (engine::ScrollRect* target = _scrollRect.Get()) target->OnScroll(eventData);
}

}  // namespace vxc
