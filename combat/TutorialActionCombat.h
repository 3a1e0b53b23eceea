#pragma once
// TutorialActionCombat: the combat overlay's two pages. A first counted click shows the second
// page (close button on, the "next" hint off, the next narrator text, "2/2"); clicks closer
// than _clickCooldown (0.5 s of game time) to the last accepted one are ignored; any later
// accepted click, or the close button, finishes the overlay.

#include <limits>

#include "combat/TutorialAction.h"
#include "engine/GameObject.h"
#include "engine/ui/Text.h"

namespace vxc {

class TutorialActionCombat : public TutorialActionBoonFirst {
public:
    static constexpr char SECOND_PAGE_AMOUNT[] = "2/2";
    static constexpr float CLICK_COOLDOWN_SECONDS = 0.5f;

    // Designer set-up.
    void SetWidgets(engine::GameObject* closeButton, engine::Text* nextText, engine::Text* amountText);

    void OnClickClose() { OnActionFinishedInvoke(true); }

protected:
    void DoNextAction(int clicks) override;

private:
    void ShowSecondText();

    engine::Ref<engine::GameObject> _closeButton;
    engine::Ref<engine::Text> _nextText;
    engine::Ref<engine::Text> _amountText;
    float _clickCooldown = CLICK_COOLDOWN_SECONDS;
    double _lastClickTime = -std::numeric_limits<double>::infinity();
};

}  // namespace vxc
