#pragma once
// ScrollViewController: two buttons that move a scroll view up or down by a fixed step of its
// vertical normalised position (0 bottom .. 1 top), kept within 0 to 1.

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/ui/ScrollRect.h"

namespace vxc {

class ScrollViewController : public engine::Component {
public:
    static constexpr float DEFAULT_SCROLL_STEP = 0.1f;

    // Designer set-up.
    void SetScrollRect(engine::ScrollRect* scrollRect) { _scrollRect = scrollRect; }
    void SetScrollStep(float step) { _scrollStep = step; }

    // Bound to the buttons; without a scroll view they do nothing.
    void ScrollUp();
    void ScrollDown();

private:
    void ScrollBy(float step);

    engine::Ref<engine::ScrollRect> _scrollRect;
    float _scrollStep = DEFAULT_SCROLL_STEP;
};

}  // namespace vxc
