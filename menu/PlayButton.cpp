/*
 * Keeps a play button and its two texts in step with whether the player has an alien to send.
 * Check asks the virtual AreAliensReady, so the arena variant changes the question and inherits
 * the display and the event handling.
 */
#include "menu/PlayButton.h"

#include "core/state/DataEvents.h"
#include "core/state/TimerEvents.h"
#include "menu/MatchFlow.h"

namespace vxc {

void PlayButton::SetWidgets(engine::GameObject* aliensReadyText, engine::GameObject* aliensNotReadyText,
                            engine::Button* button) {
    _aliensReadyText = aliensReadyText;
    _aliensNotReadyText = aliensNotReadyText;
    _button = button;
}

bool PlayButton::AreAliensReady() const { return !MatchFlow::EligibleAliens().empty(); }

bool BattleArenaPlayButton::AreAliensReady() const {
    const auto arenas = MatchFlow::Arenas();
    // Arena data that has not arrived counts as not ready, which keeps the button disabled.
    return arenas && !arenas->GetAvailableAliens().empty();
}

void PlayButton::Check() {
    const bool ready = AreAliensReady();
    // The two texts get opposite values from one answer, so they never show together once both are
    // set.
    if (engine::GameObject* text = _aliensReadyText.Get()) text->SetActive(ready);
    if (engine::GameObject* text = _aliensNotReadyText.Get()) text->SetActive(!ready);
    if (engine::Button* button = _button.Get()) button->SetEnabled(ready);
}

void PlayButton::OnEnable() {
    _healEnded =
        engine::Subscription(TimerEvents::OnAlienHealTimerEnded, [this](const std::string&) { Check(); });
    _aliensChanged = engine::Subscription(DataEvents::OnAlienDataChanged,
                                          [this](const std::shared_ptr<AlienData>&) { Check(); });
}

void PlayButton::OnDisable() {
    _healEnded.Reset();
    _aliensChanged.Reset();
}

}  // namespace vxc
