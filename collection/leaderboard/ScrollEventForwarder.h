#pragma once
// ScrollEventForwarder: hands the scroll and drag gestures its object receives to the scroll view
// on the object or its nearest ancestor (found when it starts), so a list nested in a list still
// moves the outer one. Without a scroll view the gestures are dropped.

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/ScrollRect.h"

namespace vxc {

class ScrollEventForwarder : public engine::Component,
                             public engine::IScrollHandler,
                             public engine::IBeginDragHandler,
                             public engine::IDragHandler,
                             public engine::IEndDragHandler {
public:
    void OnScroll(engine::PointerEventData& eventData) override;
    void OnBeginDrag(engine::PointerEventData& eventData) override;
    void OnDrag(engine::PointerEventData& eventData) override;
    void OnEndDrag(engine::PointerEventData& eventData) override;

protected:
    void Start() override;

private:
    engine::Ref<engine::ScrollRect> _parentScrollRect;
};

}  // namespace vxc
