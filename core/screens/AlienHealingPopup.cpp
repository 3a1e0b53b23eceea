/*
 * Shows a healing alien by combining a one-shot subscription to its heal timer with a repeating
 * redraw of the bar. Init finds the timer, subscribes and starts the repetition; RefreshHealBar
 * then reads the same timer on each tick. HandleTimerEnd and OnDestroy both end the subscription
 * through StopListening.
 */
#include "core/screens/AlienHealingPopup.h"

#include "core/assets/IconStorage.h"
#include "core/screens/ScreenTemplates.h"
#include "core/timers/TimerManager.h"
#include "engine/Templates.h"

namespace vxc {
namespace {

constexpr char REFRESH_HEAL_BAR[] = "RefreshHealBar";

}  // namespace

AlienHealingPopup::AlienHealingPopup() {
    // InvokeRepeating and CancelInvoke in Init find the refresh by this name, so it is registered
    // on construction.
    RegisterInvocable(REFRESH_HEAL_BAR, [this] { RefreshHealBar(); });
}

void AlienHealingPopup::SetWidgets(engine::Image* picture, engine::Text* nameText,
                                   AlienHealProgressBar* healBar) {
    _picture = picture;
    _nameText = nameText;
    _healBar = healBar;
}

void AlienHealingPopup::Init(const OwnedAlien& alien) {
    _alien = alien;
    // Must precede the new lookup: StopListening unsubscribes from whatever _healTimer holds, so
    // replacing the timer first would leave the old subscription behind.
    StopListening();
    // No manager means no timers; asking for one here would start its clock.
    TimerManager* timers = TimerManager::Exist() ? TimerManager::Instance() : nullptr;
    _healTimer = timers ? timers->GetTimerById(TimerType::AlienHeal, alien.AlienUID) : nullptr;
    if (_healTimer) {
        engine::Ref<AlienHealingPopup> self(this);
        _timerEndSubscription = _healTimer->OnTimerEnd.Subscribe([self](TimerType, const std::string&) {
            if (self) self->HandleTimerEnd();
        });
    }
    if (_picture) {
        IconStorage* icons = IconStorage::Instance();
        auto sprite = icons ? icons->GetIcon(alien.Name, SpriteSize::Default) : std::nullopt;
        _picture->SetSprite(sprite ? sprite->Name : "");
    }
    if (_nameText) _nameText->SetText(ScreenTemplates::ToUpper(alien.Name));
    // Drawn at once because the repetition waits a full interval before its first tick; cancelling
    // first keeps a repeated Init from stacking two repetitions.
    RefreshHealBar();
    CancelInvoke(REFRESH_HEAL_BAR);
    InvokeRepeating(REFRESH_HEAL_BAR, HEAL_BAR_REFRESH_SECONDS, HEAL_BAR_REFRESH_SECONDS);
}

void AlienHealingPopup::RefreshHealBar() {
    if (!_healBar) return;
    const double duration = _alien.UnhealthyDuration;
    // With a duration of 120 and 30 seconds left, the bar gets 90 out of 120. Without a timer, the
    // left value comes from the copied alien and stays the same between ticks.
    const double left = _healTimer ? _healTimer->SecondsLeft() : _alien.HealthyTimeout;
    _healBar->UpdateBar(ProgressBar::Progress(duration - left, duration));
}

void AlienHealingPopup::HandleTimerEnd() {
    // Unsubscribing before raising the event keeps the alien from being announced twice.
    StopListening();
    OnTimerEnd.Invoke(_alien);
}

void AlienHealingPopup::StopListening() {
    // A timer that is already gone needs no unsubscribing; clearing the id regardless makes
    // further calls do nothing.
    if (_timerEndSubscription && _healTimer) _healTimer->OnTimerEnd.Unsubscribe(*_timerEndSubscription);
    _timerEndSubscription.reset();
}

void AlienHealingPopup::OnDestroy() {
    StopListening();
    Popup::OnDestroy();
}

void AlienHealingPopup::RegisterTemplate() {
    engine::Templates::Register(TEMPLATE_NAME, [](engine::GameObject& holder) -> engine::GameObject& {
        auto& root = engine::GameObject::Create(TEMPLATE_NAME, &holder, true);
        auto& popup = root.AddComponent<AlienHealingPopup>();
        auto& picture = ScreenTemplates::AddImage(root, "Picture");
        auto& name = ScreenTemplates::AddText(root, "NameText");
        auto& healFill = ScreenTemplates::AddImage(root, "HealBar");
        auto& healBar = healFill.gameObject().AddComponent<AlienHealProgressBar>();
        healBar.SetFilledBar(&healFill);
        popup.SetWidgets(&picture, &name, &healBar);
        engine::Ref<AlienHealingPopup> target(popup);
        ScreenTemplates::AddButton(root, "CloseButton", "CLOSE", [target] {
            if (target) target->Close();
        });
        return root;
    });
}

}  // namespace vxc
