#pragma once
// AlienHealingPopup: one unhealthy alien while it heals: its picture, its name in upper case and
// a heal bar (the healed share of its UnhealthyDuration, from its heal timer's seconds left, or
// its HealthyTimeout without a timer; refreshed every second; empty once healed and without a
// healing time).
//
// Init looks up the alien's heal timer (TimerManager, kind AlienHeal, the alien's AlienUID) and
// listens to its end: when that timer ends while the popup exists, OnTimerEnd is raised with
// the alien the popup was opened for, and the popup stops listening, so it comes at most once.
// A timer that the manager replaces afterwards is not followed.
//
// Template "AlienHealingPopup": root "AlienHealingPopup" with "Picture", "NameText", "HealBar"
// and "CloseButton".

#include <optional>
#include <string>

#include "core/records/OwnedAlien.h"
#include "core/screens/Popup.h"
#include "core/timers/AlienHealProgressBar.h"
#include "core/timers/Timer.h"
#include "engine/Event.h"
#include "engine/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace vxc {

class AlienHealingPopup : public Popup {
public:
    static constexpr char TEMPLATE_NAME[] = "AlienHealingPopup";
    static constexpr double HEAL_BAR_REFRESH_SECONDS = 1.0;

    engine::Event<const OwnedAlien&> OnTimerEnd;

    AlienHealingPopup();

    // Fills the popup and starts following the alien's heal timer. Called once on a fresh copy
    // of the template.
    void Init(const OwnedAlien& alien);
    const OwnedAlien& Alien() const { return _alien; }

    // Designer set-up.
    void SetWidgets(engine::Image* picture, engine::Text* nameText, AlienHealProgressBar* healBar);

    static void RegisterTemplate();

protected:
    void OnDestroy() override;

private:
    void RefreshHealBar();
    void HandleTimerEnd();
    void StopListening();

    OwnedAlien _alien;
    engine::Ref<Timer> _healTimer;
    std::optional<engine::SubscriptionId> _timerEndSubscription;
    engine::Ref<engine::Image> _picture;
    engine::Ref<engine::Text> _nameText;
    engine::Ref<AlienHealProgressBar> _healBar;
};

}  // namespace vxc
