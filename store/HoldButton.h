#pragma once
// HoldButton: a stepper button of the discount popup that repeats while it is held. Pressing
// plays its sound and steps once at once; held, it steps again after HOLD_DELAY_SECONDS and then
// every REPEAT_SECONDS (game time) until it is released or turned off (a disabled component gets
// no pointer events and its repeat stops).
//
// Built by the "DiscountLootboxPopup" template ("IncreaseButton", "DecreaseButton", each with a
// "Label").

#include <string>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/ui/PointerEvents.h"

namespace vxc {

class DiscountLootboxPopup;
class SoundPlayer;

class HoldButton : public engine::Component,
                   public engine::IPointerDownHandler,
                   public engine::IPointerUpHandler {
public:
    static constexpr double HOLD_DELAY_SECONDS = 1.0;
    static constexpr double REPEAT_SECONDS = 0.075;

    void OnPointerDown(engine::PointerEventData& eventData) override;
    void OnPointerUp(engine::PointerEventData& eventData) override;

    bool isHolding = false;

    void SetUp(engine::Ref<DiscountLootboxPopup> popup, bool isIncrease,
               engine::Ref<SoundPlayer> soundPlayer);

    static HoldButton& Build(engine::GameObject& parent, const std::string& name, const std::string& label);

protected:
    void OnDisable() override;

private:
    void Step();
    engine::Routine HoldRoutine();

    bool _isIncrease = false;
    engine::Ref<DiscountLootboxPopup> _popup;
    engine::Ref<SoundPlayer> _soundPlayer;
    engine::RoutineHandle holdRoutineHandle;
};

}  // namespace vxc
