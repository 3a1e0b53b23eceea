/*
 * Turns one press into a first step and a timed series of further ones, each passed to the popup
 * as an increase or a decrease. The isHolding flag links the parts: a press sets it, a release or
 * a disable clears it, and HoldRoutine reads it before each repeat.
 */
#include "store/HoldButton.h"

#include "core/audio/SoundPlayer.h"
#include "core/screens/ScreenTemplates.h"
#include "store/DiscountLootboxPopup.h"

namespace vxc {

void HoldButton::SetUp(engine::Ref<DiscountLootboxPopup> popup, bool isIncrease,
                       engine::Ref<SoundPlayer> soundPlayer) {
    _popup = std::move(popup);
    _isIncrease = isIncrease;
    _soundPlayer = std::move(soundPlayer);
}

void HoldButton::OnPointerDown(engine::PointerEventData&) {
    // Set before Step, because Step can disable this button and OnDisable then clears the flag;
    // set afterwards, it would undo that.
    isHolding = true;
    if (_soundPlayer) _soundPlayer->PlaySound();
    // Ends a repeat left from an earlier press, so two loops never step at once.
    StopCoroutine(holdRoutineHandle);
    Step();
    // The step may have turned this button off (a limit reached); then it does not repeat.
    if (isHolding && IsActiveAndEnabled()) holdRoutineHandle = StartCoroutine(HoldRoutine());
}

void HoldButton::OnPointerUp(engine::PointerEventData&) {
    isHolding = false;
    StopCoroutine(holdRoutineHandle);
    holdRoutineHandle = {};
}

void HoldButton::OnDisable() { isHolding = false; }

void HoldButton::Step() {
    if (!_popup) return;
    if (_isIncrease) {
        _popup->IncreaseAmount();
    } else {
        _popup->DecreaseAmount();
    }
}

// Held for 1.1 seconds, a button steps at about 0, 1.0 and 1.075 seconds: three steps.
engine::Routine HoldButton::HoldRoutine() {
    co_await engine::WaitForSeconds(HOLD_DELAY_SECONDS);
    while (isHolding) {
        Step();
        co_await engine::WaitForSeconds(REPEAT_SECONDS);
    }
}

HoldButton& HoldButton::Build(engine::GameObject& parent, const std::string& name, const std::string& label) {
    auto& object = engine::GameObject::Create(name, &parent, true);
    auto& button = object.AddComponent<HoldButton>();
    ScreenTemplates::AddText(object, "Label", label);
    return button;
}

}  // namespace vxc
