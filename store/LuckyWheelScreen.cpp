/*
 * Turns a wheel to a prize that the server has already picked. A tap runs MobileSpin, which asks
 * which spins are open and sends at most one spin request; the reply comes through WheelHandler to
 * OnWheelReply, which stores it and starts SpinTheWheel. Two chained tweens turn the wheel and
 * feed PointerCheck, and the end of the second calls ResultStep, which reads the stored reply,
 * shows the result popup and clears the payment choice. _spinFlowRunning covers the requests,
 * while the disabled Spin button covers the turn.
 */
#include "store/LuckyWheelScreen.h"

#include <cmath>
#include <random>

#include "client/api/APIManager.h"
#include "core/screens/LootboxRewardPopup.h"
#include "core/screens/ScreenManager.h"
#include "core/screens/ScreenTemplates.h"
#include "engine/Geometry.h"
#include "engine/Templates.h"
#include "engine/ui/Ease.h"
#include "engine/ui/Tween.h"
#include "store/ResourceChoosePopup.h"
#include "store/SpinResultPopup.h"
#include "store/StoreUi.h"

namespace vxc {

namespace {
// Maps 0..1 to 0..1 along four parabolas, one per bounce. The added constants make the pieces
// meet: the first reaches 1 at t = 1/2.75, and at t = 1 the last gives 0.015625 + 0.984375 = 1.
float OutBounce(float t) {
    constexpr float N = 7.5625f, D = 2.75f;
    if (t < 1.0f / D) return N * t * t;
    if (t < 2.0f / D) {
        t -= 1.5f / D;
        return N * t * t + 0.75f;
    }
    if (t < 2.5f / D) {
        t -= 2.25f / D;
        return N * t * t + 0.9375f;
    }
    t -= 2.625f / D;
    return N * t * t + 0.984375f;
}
// Joins a mirrored OutBounce and a plain one, each at half height. OutBounce(0) is 0, so both
// halves give 0.5 at the middle and the curve has no jump there.
float InOutBounce(float t) {
    return t < 0.5f ? (1.0f - OutBounce(1.0f - 2.0f * t)) / 2.0f : (1.0f + OutBounce(2.0f * t - 1.0f)) / 2.0f;
}

// 0 to 360.
float Wrapped(float angle) {
    // fmod keeps the sign of its input, so -90 stays -90 and needs the added turn to become 270.
    float wrapped = std::fmod(angle, 360.0f);
    return wrapped < 0 ? wrapped + 360.0f : wrapped;
}

// A tween of one angle from where it is to `end`, through the ease, each step handed to `apply`.
engine::Tween TweenAngle(const engine::Object& target, float start, float end, float duration,
                         float (*ease)(float), std::function<void(float)> apply) {
    // The getter and the setter outlive this call and must see the same value, so the progress
    // lives in a shared pointer that both lambdas hold.
    auto progress = std::make_shared<float>(0.0f);
    return engine::Tween::To([progress] { return *progress; },
                             [progress, start, end, ease, apply = std::move(apply)](float p) {
                                 *progress = p;
                                 // The tween itself runs linearly from 0 to 1 and the curve is
                                 // applied here, once. That lets a plain function such as
                                 // OutBounce serve as the ease; a non-linear ease on the tween
                                 // would bend the motion twice.
                                 apply(start + (end - start) * ease(p));
                             },
                             1.0f, duration)
        .SetEase(engine::Ease::Linear)
        .SetTarget(target);
}
float InQuad(float t) { return engine::EvaluateEase(engine::Ease::InQuad, t); }
float OutQuad(float t) { return engine::EvaluateEase(engine::Ease::OutQuad, t); }
}  // namespace

LuckyWheelScreen::LuckyWheelScreen() {
    // The default random source. The generator is static, so it is seeded once and shared by all
    // screens that keep this default.
    _random = [](float min, float max) {
        static std::mt19937 generator(std::random_device{}());
        // The distribution leaves out its upper bound, so the bound is moved to the next float
        // above max to make max itself reachable.
        return std::uniform_real_distribution<float>(min, std::nextafter(max, max + 1.0f))(generator);
    };
}

void LuckyWheelScreen::Spin() { MobileSpin(); }

// Egg and coins exclude each other: choosing one clears the other, here and in SetCoinsSpin. Only
// the choice is stored; it is sent with a later spin.
void LuckyWheelScreen::SetEgg(const Egg& egg) {
    _eggToConsume = egg;
    _isCoinSpin = false;
}

void LuckyWheelScreen::SetCoinsSpin() {
    _eggToConsume.reset();
    _isCoinSpin = true;
}

void LuckyWheelScreen::OnError(const std::string& errorMessage) {
    if (_spinButton) _spinButton->SetInteractable(true);
    ScreenManager::ShowError(errorMessage);
}

// The handlers capture a Ref instead of a bare this, because a request can answer after the screen
// has been destroyed.
std::function<void(const std::string&)> LuckyWheelScreen::ErrorHandler() {
    engine::Ref<LuckyWheelScreen> self(this);
    return [self](const std::string& message) {
        if (self) self->OnError(message);
    };
}

std::function<void(const std::shared_ptr<WheelSpinResponse>&)> LuckyWheelScreen::WheelHandler() {
    engine::Ref<LuckyWheelScreen> self(this);
    return [self](const std::shared_ptr<WheelSpinResponse>& reply) {
        if (self) self->OnWheelReply(reply);
    };
}

// The flag is shared with the calling flow, which reads it after its checks. Shared ownership
// keeps it valid for a late error even when that flow has ended.
std::function<void(const std::string&)> LuckyWheelScreen::CheckErrorHandler(std::shared_ptr<bool> failed) {
    engine::Ref<LuckyWheelScreen> self(this);
    return [self, failed](const std::string& message) {
        *failed = true;
        // The flow goes on to the paid-spin check: Spin stays off until it ends.
        if (self) ScreenManager::ShowError(message);
    };
}

// Checks the free spin, then the paid spin, and sends the first one that is open. The wheel is not
// turned here: the spin requests report through WheelHandler and ErrorHandler, and the awaits only
// hold the flow until each request is done.
engine::Task<void> LuckyWheelScreen::MobileSpin() {
    // A second call while requests are pending returns at once, so one tap cannot lead to two paid
    // spins. Each path below that reaches the end must clear the flag, or Spin would do nothing
    // from then on.
    if (_spinFlowRunning) co_return;
    _spinFlowRunning = true;
    if (_spinButton) _spinButton->SetInteractable(false);
    auto lifetime = Lifetime();
    auto checkFailed = std::make_shared<bool>(false);

    // No success callback is passed, as the reply is taken from the awaited task. It may be null
    // after a failure, hence the null tests below.
    engine::Task<std::shared_ptr<FreeSpinResponse>> freeCheck =
        APIManager::CheckFreeSpin(nullptr, CheckErrorHandler(checkFailed));
    _freeSpinResponse = co_await freeCheck.BoundTo(lifetime);
    // A failed paid-spin check counts as no paid spin open.
    engine::Task<std::shared_ptr<FreeSpinResponse>> paidCheck = APIManager::CheckMobileFreeSpin();
    std::shared_ptr<FreeSpinResponse> paid = co_await paidCheck.BoundTo(lifetime);

    // A free spin goes first, even when an egg or coins have been chosen, so the player does not
    // pay while one is open.
    if (_freeSpinResponse && _freeSpinResponse->CanSpin) {
        engine::Task<std::shared_ptr<WheelSpinResponse>> spin =
            APIManager::FreeSpin(WheelHandler(), ErrorHandler());
        co_await spin.BoundTo(lifetime);
    } else if (paid && paid->CanSpin) {
        if (_isCoinSpin) {
            engine::Task<std::shared_ptr<WheelSpinResponse>> spin =
                APIManager::MobileSpinWheel(WheelHandler(), ErrorHandler());
            co_await spin.BoundTo(lifetime);
        } else if (_eggToConsume) {
            engine::Task<std::shared_ptr<WheelSpinResponse>> spin =
                APIManager::SpinWheel(_eggToConsume->UID, WheelHandler(), ErrorHandler());
            // With neither coins nor egg chosen, the flow ends here with the popup open and Spin
            // still off; OnPopupClosed gives the button back. If the popup could not be made,
            // nothing would ever close, so the button is restored at once.
            co_await spin.BoundTo(lifetime);
        } else if (!OpenChoicePopup()) {
            if (_spinButton) _spinButton->SetInteractable(true);
        }
    } else {
        // No spin is open: Spin comes back, and the player reads why nothing turned (unless the
        // failed check already said so).
        if (_spinButton) _spinButton->SetInteractable(true);
        if (!*checkFailed) ScreenManager::ShowError(NO_SPIN_OPEN);
    }
    _spinFlowRunning = false;
}

// Opens the choice between coins and egg under the screen's root. A true result means that
// OnPopupClosed will bring Spin back; on false the caller must do it.
bool LuckyWheelScreen::OpenChoicePopup() {
    auto* popup = StoreUi::SpawnComponent<ResourceChoosePopup>(_popup, &gameObject());
    if (!popup) return false;
    _instantiatedPopup = popup;
    engine::Ref<LuckyWheelScreen> self(this);
    popup->OnClosed.Subscribe([self] {
        if (self) self->OnPopupClosed();
    });
    // The three strings are kept for the next WebSpin, which sends them with ConfirmInvestment.
    // MobileSpin does not read them.
    popup->OnAfterSignature.Subscribe(
        [self](const std::string& address, const std::string& message, const std::string& signature) {
            if (!self) return;
            self->_address = address;
            self->_message = message;
            self->_signature = signature;
        });
    return true;
}

// Shares the running flag with MobileSpin, so the two flows cannot overlap. There is no paid-spin
// check: without a free spin, an empty signature leads to the egg or the choice popup, and a
// stored one confirms the payment.
engine::Task<void> LuckyWheelScreen::WebSpin() {
    if (_spinFlowRunning) co_return;
    _spinFlowRunning = true;
    if (_spinButton) _spinButton->SetInteractable(false);
    auto lifetime = Lifetime();
    // The error flag is a throwaway here, since this flow has no message that depends on it.
    engine::Task<std::shared_ptr<FreeSpinResponse>> freeCheck =
        APIManager::CheckFreeSpin(nullptr, CheckErrorHandler(std::make_shared<bool>(false)));
    _freeSpinResponse = co_await freeCheck.BoundTo(lifetime);
    if (_freeSpinResponse && _freeSpinResponse->CanSpin) {
        engine::Task<std::shared_ptr<WheelSpinResponse>> spin =
            APIManager::FreeSpin(WheelHandler(), ErrorHandler());
        co_await spin.BoundTo(lifetime);
    } else if (_signature.empty()) {
        if (_eggToConsume) {
            engine::Task<std::shared_ptr<WheelSpinResponse>> spin =
                APIManager::SpinWheel(_eggToConsume->UID, WheelHandler(), ErrorHandler());
            co_await spin.BoundTo(lifetime);
        } else if (!OpenChoicePopup()) {
            if (_spinButton) _spinButton->SetInteractable(true);
        }
    } else {
        engine::Task<std::shared_ptr<WheelSpinResponse>> spin =
            APIManager::ConfirmInvestment(_address, _message, _signature, WheelHandler(), ErrorHandler());
        co_await spin.BoundTo(lifetime);
    }
    _spinFlowRunning = false;
}

void LuckyWheelScreen::OnWheelReply(const std::shared_ptr<WheelSpinResponse>& reply) {
    // A failed spin (no reply) was reported through OnError and turns nothing.
    if (!reply) return;
    // Stored before the turn starts, because ResultStep runs seconds later and takes the prize
    // from this field.
    _wheelSpinResponse = reply;
    SpinTheWheel(*reply);
}

// With the defaults of 5 rewards and 3 turns, a segment is 72 degrees, so a reward of value 2
// gives 1080 - 144 = 936 and value 0 gives 1080. _totalRewards is the divisor and must be above
// zero.
float LuckyWheelScreen::TargetAngle(LuckyWheelRewardType reward) const {
    return _fullRotations * 360.0f -
           (360.0f / static_cast<float>(_totalRewards)) * static_cast<float>(reward);
}

// The angle is recorded unwrapped and even when there is no wheel object, so the second tween can
// start from exactly where the first one ended.
void LuckyWheelScreen::SetWheelAngle(float angle) {
    _wheelAngle = angle;
    if (_wheelTransform) _wheelTransform->transform().SetLocalEulerAngles({0.0f, 0.0f, angle});
}

// Turns in two stages with negative angles: speeding up to a quarter of the target, then slowing
// down to the full target. From rest at 0 with a target of 936 and the default 3 seconds, it
// reaches -234 after 0.5 seconds and -936 after 3 more.
void LuckyWheelScreen::SpinTheWheel(const WheelSpinResponse& response) {
    const float target = TargetAngle(response.RewardType);
    if (_spinButton) _spinButton->SetInteractable(false);
    _lastTickAngle = Wrapped(_wheelAngle);
    engine::Ref<LuckyWheelScreen> self(this);
    // Both stages use this step. The angle must be set before PointerCheck, which reads it back
    // from the field.
    auto step = [self](float angle) {
        if (!self) return;
        self->SetWheelAngle(angle);
        self->PointerCheck();
    };
    // Copied for the second stage, so changing the settings during the first one does not alter a
    // turn already under way.
    const float duration = _spinDuration;
    TweenAngle(gameObject(), _wheelAngle, -0.25f * target, _spinDuration / 6.0f, InQuad, step)
        .OnComplete([self, step, target, duration] {
            if (!self) return;
            TweenAngle(self->gameObject(), self->_wheelAngle, -target, duration, OutQuad, step)
                .OnComplete([self] {
                    if (self) self->ResultStep();
                });
        });
}

// Runs on each tween step and kicks at most once per step, however far the wheel moved. The
// reference then jumps to the current angle: after a tick at 288 the next comes on the first step
// at or below 216.
void LuckyWheelScreen::PointerCheck() {
    const float angle = Wrapped(_wheelAngle);
    if (std::fabs(angle - _lastTickAngle) >= POINTER_TICK_DEGREES) {
        KickPointer();
        _lastTickAngle = angle;
    }
}

// Swings the pointer to a random angle between the kick limits and then back to 0. The swing
// starts from the pointer's current angle, so a kick that arrives before the last one has settled
// does not make it jump.
void LuckyWheelScreen::KickPointer() {
    ++_pointerKicks;
    const float kick = _random(POINTER_KICK_MIN, POINTER_KICK_MAX);
    engine::Ref<LuckyWheelScreen> self(this);
    auto apply = [self](float angle) {
        if (!self) return;
        self->_pointerAngle = angle;
        if (self->_pointerTransform)
            self->_pointerTransform->transform().SetLocalEulerAngles({0.0f, 0.0f, angle});
    };
    TweenAngle(gameObject(), _pointerAngle, kick, POINTER_KICK_SECONDS, InOutBounce, apply)
        .OnComplete([self, apply] {
            if (!self) return;
            // Back to rest the shortest way.
            float from = Wrapped(self->_pointerAngle);
            // Angles past the half turn are made negative: 350 becomes -10, so the pointer moves
            // 10 degrees back to 0 and not 350.
            if (from > 180.0f) from -= 360.0f;
            TweenAngle(self->gameObject(), from, 0.0f, POINTER_BACK_SECONDS, OutBounce, apply);
        });
}

// Runs once the wheel has stopped. The steps after the popup block do not depend on it, so Spin
// comes back even when the popup could not be made.
void LuckyWheelScreen::ResultStep() {
    // A local copy of the pointer keeps the reply alive for this call, even if the field is
    // replaced meanwhile.
    const std::shared_ptr<WheelSpinResponse> reply = _wheelSpinResponse;
    if (!reply) return;
    const bool won = reply->RewardType != LuckyWheelRewardType::NO_REWARD;
    if (auto* popup = StoreUi::SpawnComponent<SpinResultPopup>(_spinResultPopup, &gameObject())) {
        popup->Init(won, *reply);
        engine::Ref<LuckyWheelScreen> self(this);
        // The result popup may bring up a lootbox popup of its own; this event hands it over so
        // that its closing also resets the screen.
        popup->OnLootboxPopupInited.Subscribe([self](LootboxRewardPopup& lootbox) {
            if (self) self->OnLootboxPopupInited(lootbox);
        });
        popup->OnClosed.Subscribe([self] {
            if (self) self->OnClosed();
        });
    }
    // A choice pays for one spin only. Without this reset the next tap could send the same egg
    // again.
    _eggToConsume.reset();
    _isCoinSpin = false;
    if (won && _background) _background->SetSprite(_wonBackground);
    if (_pointerImage) _pointerImage->SetActive(true);
    if (_buttonBackground) _buttonBackground->SetActive(true);
    if (_spinButton) _spinButton->SetInteractable(true);
    // WebSpin tests only the signature, so clearing it is enough to retire the stored address and
    // message too.
    _signature.clear();
}

void LuckyWheelScreen::OnPopupClosed() {
    if (_spinButton) _spinButton->SetInteractable(true);
}

void LuckyWheelScreen::OnLootboxPopupInited(LootboxRewardPopup& popup) {
    _lootboxPopup = &popup;
    engine::Ref<LuckyWheelScreen> self(this);
    // The handler needs its own subscription id to unsubscribe, but the id exists only once
    // Subscribe has returned. The shared holder is captured empty and filled by the assignment.
    auto id = std::make_shared<engine::SubscriptionId>();
    engine::Ref<LootboxRewardPopup> lootbox(popup);
    *id = popup.OnClosed.Subscribe([self, lootbox, id] {
        if (lootbox) lootbox->OnClosed.Unsubscribe(*id);
        if (self) self->OnClosed();
    });
}

// Puts back the look from before the result. Both the result popup and the lootbox popup end up
// here, and a second run leaves the same state.
void LuckyWheelScreen::OnClosed() {
    if (_pointerImage) _pointerImage->SetActive(false);
    if (_buttonBackground) _buttonBackground->SetActive(false);
    if (_background) _background->SetSprite(_defaultBackground);
}

void LuckyWheelScreen::RegisterTemplate() {
    engine::Templates::Register(TEMPLATE_NAME, [](engine::GameObject& holder) -> engine::GameObject& {
        auto& root = engine::GameObject::Create(TEMPLATE_NAME, &holder, true);
        auto& screen = root.AddComponent<LuckyWheelScreen>();
        screen.GameScreenType = GameScreenType::LuckyWheel;
        // The popups are spawned by template name, so these two names must be set before the first
        // spin.
        screen._popup = ResourceChoosePopup::TEMPLATE_NAME;
        screen._spinResultPopup = SpinResultPopup::TEMPLATE_NAME;
        screen._background = &ScreenTemplates::AddImage(root, "Background");
        screen._background->SetSprite(screen._defaultBackground);
        screen._wheelTransform = &engine::GameObject::Create("Wheel", &root, true);
        screen._pointerTransform = &engine::GameObject::Create("Pointer", &root, true);
        auto& pointerImage = engine::GameObject::Create("PointerImage", &root, true);
        // Hidden until ResultStep shows it, and hidden again by OnClosed; the button background
        // below follows the same cycle.
        pointerImage.SetActive(false);
        screen._pointerImage = &pointerImage;
        auto& buttonBackground = engine::GameObject::Create("ButtonBackground", &root, true);
        buttonBackground.SetActive(false);
        screen._buttonBackground = &buttonBackground;
        engine::Ref<LuckyWheelScreen> target(screen);
        screen._spinButton = &ScreenTemplates::AddButton(root, "SpinButton", "SPIN", [target] {
            if (target) target->Spin();
        });
        ScreenTemplates::AddButton(root, "BackButton", "BACK", [target] {
            if (target) target->CloseScreen();
        });
        return root;
    });
}

}  // namespace vxc
