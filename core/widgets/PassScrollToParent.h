#pragma once
// PassScrollToParent: hands the wheel scrolling it receives to a scroll view, so a wheel over an
// inner element still scrolls the list around it. The target is designer-set, else the nearest
// scroll view on the object or its ancestors when it starts. Without one the event is dropped.

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/ScrollRect.h"

namespace vxc {

class PassScrollToParent : public engine::Component, public engine::IScrollHandler {
public:
    void SetScrollRect(engine::Ref<engine::ScrollRect> scrollRect) { _scrollRect = std::move(scrollRect); }
    engine::ScrollRect* scrollRect() const { return _scrollRect.Get(); }

    void OnScroll(engine::PointerEventData& eventData) override;

protected:
    void Start() override;

private:
    engine::Ref<engine::ScrollRect> _scrollRect;
};

}  // namespace vxc
