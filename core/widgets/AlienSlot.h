#pragma once
// AlienSlot: the tile of one owned alien, or of an empty ("LOCKED") place. An unhealthy alien
// (IsHealthy other than exactly "true") shows a greyed picture, its heal countdown and a heal bar
// refreshed every second from its heal timer; a tile with an alien raises OnAlienSlotClicked and
// highlights itself when tapped. An empty place cannot be tapped and shows the locked picture
// and the shadow. The heal timer is looked up at Init only: once the timers are recreated the
// bar and the countdown keep their last values until the next Init. A disabled slot drops its
// click listeners. Main thread only.
#include <optional>
#include <string>
#include <vector>

#include "core/records/OwnedAlien.h"
#include "core/timers/AlienHealProgressBar.h"
#include "core/timers/Timer.h"
#include "core/timers/TimerDisplay.h"
#include "core/widgets/BaseSlot.h"
#include "core/widgets/ButtonHighlight.h"
#include "engine/Event.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace vxc {

class AlienSlot : public BaseSlot {
public:
    static constexpr char DEFAULT_SLOT_TEXT[] = "LOCKED";
    static constexpr char UPDATE_BAR_INVOCABLE[] = "UpdateBar";
    static constexpr double BAR_UPDATE_PERIOD_SECONDS = 1.0;

    engine::Event<AlienSlot&> OnAlienSlotClicked;

    AlienSlot();

    using BaseSlot::Init;
    // Shows the alien, or an empty place when there is none; see the top of this file.
    virtual void Init(const std::optional<Sprite>& slotSprite, const std::optional<OwnedAlien>& alien);
    void HighlightButton();
    void UnhighlightButton();
    // The healed share of the alien's UnhealthyDuration, to the heal bar; nothing without a
    // live heal timer. A duration not above 0 counts as healed.
    void UpdateBar();

    const std::optional<OwnedAlien>& Alien() const { return _alien; }
    Timer* HealTimer() const { return _timer.Get(); }

    // Designer set-up.
    void SetHighlight(ButtonHighlight* highlight) { _highlight = highlight; }
    void SetEventTrigger(engine::Component* eventTrigger) { _eventTrigger = eventTrigger; }
    void SetSlotText(engine::Text* slotText) { _slotText = slotText; }
    void SetHealTime(TimerDisplay* healTime) { _healTime = healTime; }
    void SetButton(engine::Button* button) { _button = button; }
    void SetProgressBar(AlienHealProgressBar* progressBar) { _progressBar = progressBar; }
    void SetMaterials(std::string grayscaleShaderMat, std::string defaultMat);
    void SetAlienShadow(engine::Image* alienShadow) { _alienShadow = alienShadow; }
    void SetLockedImage(std::optional<Sprite> lockedImage) { _lockedImage = std::move(lockedImage); }

protected:
    void OnDisable() override;

    engine::Ref<ButtonHighlight> _highlight;
    engine::Ref<engine::Component> _eventTrigger;
    engine::Ref<engine::Text> _slotText;
    engine::Ref<TimerDisplay> _healTime;
    engine::Ref<engine::Button> _button;
    engine::Ref<AlienHealProgressBar> _progressBar;
    std::string _grayscaleShaderMat;
    std::string _defaultMat;
    engine::Ref<engine::Image> _alienShadow;
    std::optional<Sprite> _lockedImage;
    engine::Ref<Timer> _timer;
    std::optional<OwnedAlien> _alien;

private:
    void SetUpButton();
    void SetUpPicture();
    void SetUpText();
    void SetFirstPictureMaterial(const std::string& material);
};

}  // namespace vxc
