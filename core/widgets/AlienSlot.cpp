/*
 * Init drives the tile: it stores a copy of the alien, then sets up the button, the picture and
 * the text. The order matters, because SetUpPicture looks up the heal timer that SetUpText reads
 * to show or hide the countdown. After that only the repeating UpdateBar touches the bar, working
 * from the stored alien and timer.
 */
#include "core/widgets/AlienSlot.h"

#include "core/assets/IconStorage.h"
#include "core/screens/ScreenTemplates.h"
#include "core/timers/ProgressBar.h"
#include "core/timers/TimerManager.h"

namespace vxc {

// SetUpPicture starts and cancels the repeating update by this name, so the callback is registered
// before any Init can run.
AlienSlot::AlienSlot() {
    RegisterInvocable(UPDATE_BAR_INVOCABLE, [this] { UpdateBar(); });
}

void AlienSlot::SetMaterials(std::string grayscaleShaderMat, std::string defaultMat) {
    _grayscaleShaderMat = std::move(grayscaleShaderMat);
    _defaultMat = std::move(defaultMat);
}

void AlienSlot::Init(const std::optional<Sprite>& slotSprite, const std::optional<OwnedAlien>& alien) {
    _alien = alien;
    if (_alien) {
        IconStorage* icons = IconStorage::Instance();
        // A missing icon passes through as an absent sprite, which BaseSlot skips, so the picture
        // then keeps what it showed before.
        std::optional<Sprite> picture =
            icons ? icons->GetIcon(_alien->Name, SpriteSize::Default) : std::nullopt;
        BaseSlot::Init(slotSprite, {picture});
    }
    SetUpButton();
    SetUpPicture();
    if (_alienShadow) _alienShadow->gameObject().SetActive(!_alien);
    SetUpText();
}

void AlienSlot::SetUpButton() {
    if (_eventTrigger) _eventTrigger->SetEnabled(true);
    if (!_button) return;
    // Init can run many times on one slot; without clearing first, one tap would raise the event
    // once per earlier Init.
    _button->onClick.Clear();
    if (!_alien) return;
    _button->onClick.Subscribe([this] {
        OnAlienSlotClicked.Invoke(*this);
        HighlightButton();
    });
}

void AlienSlot::SetUpPicture() {
    // Cancelled before the cases split, so repeated calls never stack updates and an empty or
    // healthy tile has none running.
    CancelInvoke(UPDATE_BAR_INVOCABLE);
    if (!_alien) {
        _timer.Reset();
        engine::Image* picture = AdditionalImage(0);
        if (picture) picture->SetSprite(_lockedImage ? _lockedImage->Name : "");
        return;
    }
    if (_alien->IsHealthy != "true") {
        TimerManager* timers = TimerManager::Instance();
        // When no timer is found the tile is still greyed, but UpdateBar returns early and
        // SetUpText hides the countdown.
        _timer = timers ? timers->GetTimerById(TimerType::AlienHeal, _alien->AlienUID) : nullptr;
        SetFirstPictureMaterial(_grayscaleShaderMat);
        UpdateBar();
        InvokeRepeating(UPDATE_BAR_INVOCABLE, BAR_UPDATE_PERIOD_SECONDS, BAR_UPDATE_PERIOD_SECONDS);
    } else {
        if (_progressBar) _progressBar->UpdateBar(0.0f);
        _timer.Reset();
        SetFirstPictureMaterial(_defaultMat);
    }
}

void AlienSlot::SetUpText() {
    if (!_alien || _alien->Name.empty()) {
        if (_slotText) _slotText->SetText(DEFAULT_SLOT_TEXT);
    } else if (_slotText) {
        _slotText->SetText(ScreenTemplates::ToUpper(_alien->Name));
    }
    if (!_healTime) return;
    if (_alien && _timer) {
        _healTime->gameObject().SetActive(true);
        _healTime->Init(_timer.Get(), true);
    } else {
        _healTime->StopRunning();
        _healTime->gameObject().SetActive(false);
    }
}

void AlienSlot::SetFirstPictureMaterial(const std::string& material) {
    if (engine::Image* picture = AdditionalImage(0)) picture->SetMaterial(material);
}

void AlienSlot::HighlightButton() {
    if (_highlight) _highlight->HighlightButton();
}

void AlienSlot::UnhighlightButton() {
    if (_highlight) _highlight->UnhighlightButton();
}

void AlienSlot::UpdateBar() {
    if (!_timer || !_alien) return;
    double duration = _alien->UnhealthyDuration;
    // Time left is turned into time healed: with a duration of 600 and 150 seconds left, 450 of
    // 600 is passed on, three quarters healed.
    float healed = ProgressBar::Progress(duration - _timer->SecondsLeft(), duration);
    if (_progressBar) _progressBar->UpdateBar(healed);
}

void AlienSlot::OnDisable() {
    if (_button) _button->onClick.Clear();
}

}  // namespace vxc
