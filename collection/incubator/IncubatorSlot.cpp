/*
 * Drives one incubator tile from a state and an optional egg. Init stores both and then runs the
 * set-up steps for picture, text, button and bar; the text step must come before the bar step
 * because it looks up the hatch timer that the bar step tests. While an egg hatches, a
 * once-a-second repeat refreshes the bar and watches that timer, and when the timer ends the tile
 * raises its event and calls Init on itself with the finished state. Taps leave the tile as
 * events, so purchase, boost and claim are handled by whoever subscribes.
 */
#include "collection/incubator/IncubatorSlot.h"

#include <algorithm>

#include "collection/common/CollectionUi.h"
#include "core/common/GlobalConstants.h"
#include "core/screens/ScreenTemplates.h"
#include "core/state/ScreenEvents.h"
#include "core/timers/TimerManager.h"
#include "engine/Templates.h"

namespace vxc {
namespace {

using S = IncubatorSlotType;

}  // namespace

IncubatorSlot::IncubatorSlot() {
    // InvokeRepeating and CancelInvoke address the update by this name, so it is registered before
    // any set-up can start the repeat.
    RegisterInvocable(UPDATE_PROGRESS_BAR, [this] { UpdateProgressBar(); });
}

// Call this before Init, which writes straight into these widgets. A widget left null is skipped
// wherever it is used, so a tile with fewer parts still works.
void IncubatorSlot::SetWidgets(const Widgets& widgets) {
    _timerDisplay = widgets.timerDisplay;
    _slotText = widgets.slotText;
    _button = widgets.button;
    _progressBar = widgets.progressBar;
    _frame = widgets.frame;
    _insideTextField = widgets.insideTextField;
    _lockedImage = widgets.lockedImage;
    _background = widgets.background;
}

void IncubatorSlot::Init(IncubatorSlotType slotType, std::optional<Egg> egg) {
    _slotType = slotType;
    _egg = std::move(egg);
    // The index is the tile's zero-based place under its parent, read once here, so the tile must
    // already be in its final position when Init runs.
    _slotIndex = gameObject().GetSiblingIndex();
    SetUpEggPicture();
    SetUpText();
    SetUpButton();
    SetUpProgressBar();
    if (_frame) {
        // Index 2 is the third tile: it is golden while empty or hatching, but takes the default
        // frame while locked or when set up as done. Index 1 has the default frame in every state.
        bool golden = (slotType == S::Unlocked || slotType == S::Hatching) && _slotIndex >= 2;
        _frame->SetSprite(golden ? _goldenFrameSprite.Name : _defaultFrameSprite.Name);
    }
    if (_insideTextField) _insideTextField->SetText(slotType == S::Unlocked ? EMPTY_TEXT : "");
}

void IncubatorSlot::SetUpEggPicture() {
    engine::Image* picture = AdditionalImage(0);
    if (!picture) return;
    if ((_slotType == S::Hatching || _slotType == S::HatchingDone) && _egg) {
        picture->SetSprite(CollectionUi::IconName(
            _egg->Alien.Name + GlobalConstants::IconStorage::EGG_STORAGE_SUFFIX, SpriteSize::Default));
    } else if (_slotType == S::Unlocked) {
        picture->SetSprite(_transparentSprite.Name);
    }
}

void IncubatorSlot::SetUpText() {
    // Only a hatching egg has a countdown; any other state shows none, not the last one.
    if (_timerDisplay) {
        if (_slotType == S::Hatching && _egg) {
            // The old countdown is stopped first; the display starts again further down, once the
            // timer of the current egg has been looked up.
            _timerDisplay->StopRunning();
        } else {
            _timerDisplay->Clear();
        }
    }
    auto caption = _slotTexts.find(_slotType);
    // The map has no entry for Hatching, which is how a hatching egg falls through to the timer
    // branch. Adding a caption for Hatching would cut off the timer lookup, and with it the
    // countdown and the bar's repeat.
    if (caption != _slotTexts.end()) {
        if (_slotText) {
            _slotText->SetText(caption->second);
            _slotText->SetColor(_slotType == S::HatchingDone ? _orangeTextColor : _defaultTextColor);
        }
    } else if (_slotType == S::Hatching && _egg) {
        TimerManager* timers = TimerManager::Exist() ? TimerManager::Instance() : nullptr;
        // The hatch timer is found by the egg's UID and kept for UpdateProgressBar. Without a
        // timer manager it is null.
        _timer = timers ? timers->GetTimerById(TimerType::EggHatch, _egg->UID) : nullptr;
        if (_timerDisplay) {
            // The countdown writes the caption.
            if (_slotText) _slotText->SetText("");
            _timerDisplay->Init(_timer.Get(), true);
        }
    }
}

void IncubatorSlot::SetUpButton() {
    if (!_button) return;
    // This method runs again on each Init and each SetBusy(false). Without the clear, handlers
    // would pile up and one tap would raise its event several times.
    _button->onClick.Clear();
    _button->SetInteractable(true);
    if (_background) _background->SetActive(false);
    if (_lockedImage) _lockedImage->SetActive(false);
    // The handlers hold a Ref and test it on each tap, so they do not rely on the tile still being
    // there.
    engine::Ref<IncubatorSlot> self(this);
    switch (_slotType) {
        case S::Unlocked:
            _button->onClick.Subscribe(
                [] { ScreenEvents::OnGameScreenOpenedInvoke(GameScreenType::Incubator); });
            break;
        case S::Locked:
            _button->onClick.Subscribe([self] {
                if (self) self->OnSlotPurchase.Invoke();
            });
            break;
        case S::Hatching:
        case S::HatchingDone: {
            if (!_egg || !_egg->IsClaimable) {
                // Without a claimable flag the tile has no tap action.
                if (_background) _background->SetActive(false);
                break;
            }
            // A false flag turns the button off and shows the background and the lock; a true one
            // hides both and lets the tap through to the handler below.
            bool claimable = *_egg->IsClaimable;
            _button->SetInteractable(claimable);
            if (_background) _background->SetActive(!claimable);
            if (_lockedImage) _lockedImage->SetActive(!claimable);
            if (!claimable) break;
            bool hatching = _slotType == S::Hatching;
            // The state is fixed when the handler is made, while the egg is read at the tap. It is
            // copied because a subscriber may call Init on this tile and replace _egg while the
            // event is still running.
            _button->onClick.Subscribe([self, hatching] {
                if (!self || !self->_egg) return;
                Egg egg = *self->_egg;
                if (hatching) {
                    self->OnHatchBoost.Invoke(egg);
                } else {
                    self->OnEggClaim.Invoke(egg);
                }
            });
            break;
        }
    }
}

void IncubatorSlot::SetBusy(bool busy) {
    if (busy) {
        if (_button) _button->SetInteractable(false);
    } else {
        // The whole button is set up again instead of just being switched on: an egg that is not
        // claimable must stay untappable after the busy phase.
        SetUpButton();
    }
}

void IncubatorSlot::SetUpProgressBar() {
    // A tile can be set up many times; cancelling first keeps a single repeat running.
    CancelInvoke(UPDATE_PROGRESS_BAR);
    if (_progressBar) {
        if (_slotType == S::HatchingDone) _progressBar->UpdateBar(1.0f);
        if (_slotType == S::Unlocked) _progressBar->UpdateBar(0.0f);
    }
    if (_egg && _timer) {
        // The first update runs at once, so the bar does not show an old fill for a second. It can
        // also find the timer already run out and finish the egg during set-up.
        UpdateProgressBar();
        InvokeRepeating(UPDATE_PROGRESS_BAR, 1.0, 1.0);
    }
}

void IncubatorSlot::UpdateProgressBar() {
    if (!_egg) return;
    // TimeToIncubate is taken as hours and HatchedAtSeconds as the seconds still to go. With 8
    // hours the total is 28800; with 7200 seconds left the bar shows (28800 - 7200) / 28800 =
    // 0.75. The clamp keeps the bar at 0 when more seconds are left than the total.
    const double total = static_cast<double>(_egg->Alien.TimeToIncubate) * 3600.0;
    long long remaining = 0;
    CollectionUi::ParseWholeNumber(_egg->HatchedAtSeconds, remaining);
    // No incubation time counts as done rather than dividing by it.
    double progress =
        total > 0.0 ? std::clamp((total - static_cast<double>(remaining)) / total, 0.0, 1.0) : 1.0;
    if (_progressBar) _progressBar->UpdateBar(static_cast<float>(progress));
    // Only a hatching tile finishes: a finished one that still holds its old timer would
    // finish again at every set-up.
    if (_slotType == S::Hatching && (!_timer || _timer->SecondsLeft() <= 0.0f)) {
        // The copy keeps the egg valid for the event and for Init, even if a subscriber changes
        // this tile in between.
        Egg egg = *_egg;
        OnEggHatched.Invoke(*this, egg);
        Init(S::HatchingDone, egg);
        // This has to follow Init, which starts the repeat again when the tile still holds both
        // its egg and its old timer.
        CancelInvoke(UPDATE_PROGRESS_BAR);
    }
}

void IncubatorSlot::OnDestroy() {
    if (_button) _button->onClick.Clear();
    CancelInvoke();
    BaseSlot::OnDestroy();
}

void IncubatorSlot::RegisterTemplate() {
    // The factory builds the whole tile under the holder and hands over the widgets in one call at
    // the end. Init is left to the code that spawns the tile, since state and egg are not known
    // here.
    engine::Templates::Register(TEMPLATE_NAME, [](engine::GameObject& holder) -> engine::GameObject& {
        auto& root = engine::GameObject::Create(TEMPLATE_NAME, &holder, true);
        auto& button = root.AddComponent<engine::Button>();
        auto& slot = root.AddComponent<IncubatorSlot>();
        slot.SetSlotIcon(&ScreenTemplates::AddImage(root, "SlotIcon"));
        slot.SetAdditionalImages({&ScreenTemplates::AddImage(root, "Picture")});
        Widgets widgets;
        widgets.button = &button;
        widgets.frame = &ScreenTemplates::AddImage(root, "Frame");
        widgets.slotText = &ScreenTemplates::AddText(root, "SlotText");
        auto& timerText = ScreenTemplates::AddText(root, "TimerText");
        widgets.timerDisplay = &timerText.gameObject().AddComponent<TimerDisplay>();
        widgets.timerDisplay->SetTimerText(&timerText);
        auto& bar = engine::GameObject::Create("ProgressBar", &root, true);
        auto& fill = ScreenTemplates::AddImage(bar, "Fill");
        widgets.progressBar = &bar.AddComponent<EggHatchProgressBar>();
        widgets.progressBar->SetFilledBar(&fill);
        widgets.insideTextField = &ScreenTemplates::AddText(root, "InsideText");
        widgets.background = &ScreenTemplates::AddImage(root, "Background").gameObject();
        widgets.lockedImage = &ScreenTemplates::AddImage(root, "LockedImage").gameObject();
        slot.SetWidgets(widgets);
        return root;
    });
}

}  // namespace vxc
