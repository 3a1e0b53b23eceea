#pragma once
// DraggableButton: a button inside a scroll view whose drags scroll the view. It finds the
// nearest scroll view on its object or above when it starts and forwards begin-drag, drag and
// end-drag to it; while a drag moves it is not interactable, so a drag never ends in a click,
// and it is interactable again when the drag ends. A tap still clicks.

#include "engine/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/ScrollRect.h"

namespace vxc {

class DraggableButton : public engine::Button,
                        public engine::IBeginDragHandler,
                        public engine::IDragHandler,
                        public engine::IEndDragHandler {
public:
    void OnBeginDrag(engine::PointerEventData& eventData) override;
    void OnDrag(engine::PointerEventData& eventData) override;
    void OnEndDrag(engine::PointerEventData& eventData) override;

    engine::ScrollRect* scrollRect() const { return _scrollRect.Get(); }

protected:
    void Start() override;

private:
    engine::Ref<engine::ScrollRect> _scrollRect;
};

}  // namespace vxc
