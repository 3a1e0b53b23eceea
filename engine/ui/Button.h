#pragma once
// Button: raises onClick when pressed. Click() is a press by the player: it acts only
// while the button can be operated (Selectable::CanOperate) and says whether it did. A
// pointer click (left button) does the same.

#include "engine/Event.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/Selectable.h"

namespace vxc::engine {

class Button : public Selectable, public IPointerClickHandler {
public:
    Event<> onClick;

    bool Click();
    void OnPointerClick(PointerEventData& eventData) override;
};

}  // namespace vxc::engine
