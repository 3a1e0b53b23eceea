/*
 * Turns the page on the first click count and finishes the overlay on a later one, once the
 * cooldown has let it through.
 */
#include "combat/TutorialActionCombat.h"

#include "combat/TutorialPlayer.h"
#include "engine/Time.h"

namespace vxc {

void TutorialActionCombat::SetWidgets(engine::GameObject* closeButton, engine::Text* nextText,
                                      engine::Text* amountText) {
    _closeButton = closeButton;
    _nextText = nextText;
    _amountText = amountText;
}

void TutorialActionCombat::DoNextAction(int clicks) {
    const double now = engine::Time::time();
    // A held finger raises the count every frame, so without this check the second page would
    // close one frame after it opened. The initial minus infinity lets the first click pass at any
    // time.
    if (now - _lastClickTime < _clickCooldown) return;
    _lastClickTime = now;
    if (clicks == 1) {
        ShowSecondText();
        return;
    }
    OnActionFinishedInvoke(true);
}

void TutorialActionCombat::ShowSecondText() {
    if (_closeButton) _closeButton->SetActive(true);
    if (_nextText) _nextText->gameObject().SetActive(false);
    if (TutorialPlayer* player = Player()) player->MoveToNextNarratorText();
    if (_amountText) _amountText->SetText(SECOND_PAGE_AMOUNT);
}

}  // namespace vxc
