/*
 * Both buttons go through ScrollBy, which adds a signed step to the view's present position: from
 * 0.95 a step of 0.1 ends at 1, not 1.05.
 */
#include "core/widgets/ScrollViewController.h"

#include <algorithm>

namespace vxc {

void ScrollViewController::ScrollUp() { ScrollBy(_scrollStep); }

void ScrollViewController::ScrollDown() { ScrollBy(-_scrollStep); }

void ScrollViewController::ScrollBy(float step) {
    engine::ScrollRect* scroll = _scrollRect.Get();
    if (!scroll) return;
    scroll->SetVerticalNormalizedPosition(std::clamp(scroll->verticalNormalizedPosition() + step, 0.0f, 1.0f));
}

}  // namespace vxc
