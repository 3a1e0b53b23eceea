/*
 * Follows one healing alien and lets the player pay to end the heal early. Init ties the popup to
 * the alien's heal timer, starts the repeating bar update and asks for a price; price replies then
 * set the caption and the buttons. A revive tap asks for the price again, starts the payment and
 * waits for a transaction event to report the outcome. A paid revive sets the timer to zero, so a
 * paid and a natural end both leave through OnTimerEnded. The flags _priceFailed, _paymentRunning
 * and _revived together decide when the buy button may be on.
 */
#include "collection/aliens/AlienHealingPopup.h"

#include <cmath>

#include "collection/common/CollectionUi.h"
#include "core/screens/ScreenManager.h"
#include "core/screens/ScreenTemplates.h"
#include "core/timers/TimerManager.h"
#include "engine/Templates.h"
#include "store/TransactionHandlerHelper.h"
#include "store/TransactionManager.h"

namespace vxc {

using TX = GlobalConstants::TransactionType;

AlienHealingPopup::AlienHealingPopup() {
    // InvokeRepeating and CancelInvoke address the method by this name, so it is registered before
    // Init can use it.
    RegisterInvocable(UPDATE_BAR, [this] { UpdateBar(); });
}

void AlienHealingPopup::Awake() {
    Popup::Awake();
    TransactionHandlerHelper::BindTransactionEvents(this);
}

void AlienHealingPopup::OnEnable() {
    if (!_alienDelete) return;
    engine::Ref<AlienHealingPopup> self(this);
    _deleted = _alienDelete->OnAlienDeleted.Subscribe([self] {
        if (self) self->Close();
    });
}

void AlienHealingPopup::OnDisable() {
    if (_alienDelete && _deleted) _alienDelete->OnAlienDeleted.Unsubscribe(*_deleted);
    _deleted.reset();
}

void AlienHealingPopup::OnDestroy() {
    TransactionHandlerHelper::UnbindTransactionEvents(this);
    StopFollowingTimer();
    Popup::OnDestroy();
}

void AlienHealingPopup::StopFollowingTimer() {
    if (_timer && _timerEnd) _timer->OnTimerEnd.Unsubscribe(*_timerEnd);
    _timerEnd.reset();
}

void AlienHealingPopup::Init(const OwnedAlien& alien) {
    _alien = alien;
    // This must run before _timer is replaced: the stored id belongs to the old timer and could
    // not be removed through the new one.
    StopFollowingTimer();
    TimerManager* timers = TimerManager::Exist() ? TimerManager::Instance() : nullptr;
    _timer = timers ? timers->GetTimerById(TimerType::AlienHeal, alien.AlienUID) : nullptr;
    engine::Ref<AlienHealingPopup> self(this);
    if (_timer) {
        _timerEnd = _timer->OnTimerEnd.Subscribe([self](TimerType, const std::string&) {
            if (self) self->OnTimerEnded();
        });
    }
    if (_alienImage) _alienImage->SetSprite(CollectionUi::IconName(alien.Name));
    // Init can run again on the same popup, so the earlier repeat is cancelled before a new one
    // starts. The direct call fills the bar at once instead of after the first second.
    CancelInvoke(UPDATE_BAR);
    UpdateBar();
    InvokeRepeating(UPDATE_BAR, 1.0, 1.0);

    const std::string name = ScreenTemplates::ToUpper(alien.Name);
    if (_alienName) _alienName->SetText(name);
    if (_timeLeftText) _timeLeftText->Init(_timer.Get(), true);
    if (_alienNameHealingText) _alienNameHealingText->SetText(name + ALIEN_HEALING_SUFFIX);
    if (_alienDelete) _alienDelete->Init(alien);
    RequestPrice();
}

// Asks for the price of the current step. The callbacks update the buttons and the caption, while
// the awaited result is what OnClick_Revive finds in _priceResponse when it resumes. Without a
// store the last price stays in place.
engine::Task<void> AlienHealingPopup::RequestPrice() {
    TransactionPlatform* store = TransactionManager::Instance().get();
    if (!store) co_return;
    engine::Ref<AlienHealingPopup> self(this);
    auto price = store->GetAlienRevivePrice(
        _alien.AlienUID, _reviveTimeIncreaseIndex,
        [self](const std::shared_ptr<DynamicTimePriceResponse>& reply) {
            if (self) self->OnGetAlienRevivePriceSuccess(reply);
        },
        [self](const std::string& message) {
            if (self) self->OnGetAlienRevivePriceError(message);
        });
    // Members are written after the wait, so the wait is bound to the popup's lifetime.
    _priceResponse = co_await price.BoundTo(Lifetime());
}

void AlienHealingPopup::UpdateBar() {
    if (!_progressBar) return;
    const double duration = _alien.UnhealthyDuration;
    // Without a heal timer the record's own time-out tells what is left.
    const double left = _timer ? _timer->SecondsLeft() : _alien.HealthyTimeout;
    // With a duration of 600 seconds and 150 left, the bar is given 450 out of 600.
    _progressBar->UpdateBar(ProgressBar::Progress(duration - left, duration));
}

void AlienHealingPopup::Update() {
    if (!_timer || _timer->SecondsLeft() <= 0.0f) return;
    int minutes = static_cast<int>(std::floor(_timer->SecondsLeft())) / 60;
    // Rewrites the caption once per minute passed, not on every frame. The field starts at
    // INT_MAX, so the first frame gets through: 125.7 seconds count as 2 minutes, and the next
    // rewrite comes below 120 seconds, at 1.
    if (minutes < _minutesToHealRemaining) {
        _minutesToHealRemaining = minutes;
        SetReviveBtnText();
    }
}

void AlienHealingPopup::SetReviveBtnText() {
    if (!_priceResponse || !_buyBtnTextField) return;
    _buyBtnTextField->SetText("REVIVE FOR <br> <color=#" + CollectionUi::Rgba(_priceTextColor) + ">" +
                              CollectionUi::TimePriceCaption(*_priceResponse) + " </color>");
}

void AlienHealingPopup::UpdateTimeButtonInteractability() {
    // At step 1 only the increase button is on, at step 26 only the decrease button, and in
    // between both are.
    if (_increaseTimeButton) _increaseTimeButton->SetInteractable(_reviveTimeIncreaseIndex < MAX_REVIVE_STEP);
    if (_decreaseTimeButton) _decreaseTimeButton->SetInteractable(_reviveTimeIncreaseIndex > 1);
}

void AlienHealingPopup::OnGetAlienRevivePriceSuccess(const std::shared_ptr<DynamicTimePriceResponse>& price) {
    _priceResponse = price;
    _priceFailed = false;
    // OnClick_Revive asks for a price itself, so this reply can arrive in the middle of a payment;
    // without the two flags it would turn the button back on and allow a second tap.
    if (_buyButton && !_paymentRunning && !_revived) _buyButton->SetInteractable(true);
    SetReviveBtnText();
    UpdateTimeButtonInteractability();
}

void AlienHealingPopup::OnGetAlienRevivePriceError(const std::string& message) {
    // Kept for later: when a payment ends without success, the button comes back only if the
    // latest price request did not fail.
    _priceFailed = true;
    if (_buyButton) _buyButton->SetInteractable(false);
    ScreenManager::ShowError(message);
}

engine::Task<void> AlienHealingPopup::IncreaseTime() {
    if (_alien.AlienUID.empty()) co_return;
    // The step changes before the request, because RequestPrice reads it for the query.
    ++_reviveTimeIncreaseIndex;
    engine::Task<void> price = RequestPrice();
    co_await price.BoundTo(Lifetime());
}

engine::Task<void> AlienHealingPopup::DecreaseTime() {
    if (_alien.AlienUID.empty() || _reviveTimeIncreaseIndex < 1) co_return;
    --_reviveTimeIncreaseIndex;
    engine::Task<void> price = RequestPrice();
    co_await price.BoundTo(Lifetime());
}

engine::Task<void> AlienHealingPopup::OnClick_Revive() {
    if (!TransactionManager::Instance() || _paymentRunning || _revived || _alien.AlienUID.empty()) co_return;
    // Off from the tap until the revive's outcome: a second tap pays nothing more.
    _paymentRunning = true;
    if (_buyButton) _buyButton->SetInteractable(false);
    engine::Task<void> price = RequestPrice();
    co_await price.BoundTo(Lifetime());
    // The store is fetched after the wait, since the one seen at the tap may be gone by then.
    TransactionPlatform* store = TransactionManager::Instance().get();
    if (!_priceResponse || !store) {
        _paymentRunning = false;
        if (_buyButton) _buyButton->SetInteractable(!_priceFailed);
        co_return;
    }
    // _paymentRunning stays set past this call; OnTransactionSucceeded or OnTransactionFailed
    // clears it when the revive's outcome arrives.
    store->ReviveAlienPayment(_alien.AlienUID, _priceResponse->MobileUnitAmount,
                              CollectionUi::PaidMinutes(*_priceResponse));
}

void AlienHealingPopup::OnTransactionSucceeded(TX transactionType) {
    // Outcomes of other transaction types must not touch the flags, or an unrelated purchase would
    // end the wait for this payment.
    if (transactionType != TX::TX_TYPE_ALIEN_REVIVE) return;
    _paymentRunning = false;
    // Paid: the heal ends with the timer, and nothing is left to pay for meanwhile.
    _revived = true;
    if (_buyButton) _buyButton->SetInteractable(false);
    // This comes last because running the timer out can lead to OnTimerEnded, whose listeners may
    // replace the popup.
    if (_timer) _timer->UpdateTimeLeft(0.0f);
}

void AlienHealingPopup::OnTransactionFailed(TX transactionType) {
    if (transactionType != TX::TX_TYPE_ALIEN_REVIVE) return;
    _paymentRunning = false;
    if (_buyButton) _buyButton->SetInteractable(!_priceFailed);
}

void AlienHealingPopup::OnTimerEnded() {
    CancelInvoke(UPDATE_BAR);
    // Unsubscribing needs _timer, so it is cleared only afterwards. From then on Update returns at
    // once.
    StopFollowingTimer();
    _timer = nullptr;
    // Listeners get a local copy, because they may destroy this popup, and _alien with it, while
    // the event is still running.
    OwnedAlien alien = _alien;
    OnTimerEnd.Invoke(alien);
}

void AlienHealingPopup::RegisterTemplate() {
    engine::Templates::Register(TEMPLATE_NAME, [](engine::GameObject& holder) -> engine::GameObject& {
        auto& root = engine::GameObject::Create(TEMPLATE_NAME, &holder, true);
        auto& popup = root.AddComponent<AlienHealingPopup>();
        popup._alienImage = &ScreenTemplates::AddImage(root, "AlienImage");
        popup._alienName = &ScreenTemplates::AddText(root, "AlienName");
        auto& timeLeft = ScreenTemplates::AddText(root, "TimeLeft");
        // The countdown component sits on the text's own object and is then told to write to that
        // text.
        popup._timeLeftText = &timeLeft.gameObject().AddComponent<TimerDisplay>();
        popup._timeLeftText->SetTimerText(&timeLeft);
        popup._alienNameHealingText = &ScreenTemplates::AddText(root, "HealingText");
        auto& bar = engine::GameObject::Create("ProgressBar", &root, true);
        auto& fill = ScreenTemplates::AddImage(bar, "Fill");
        popup._progressBar = &bar.AddComponent<AlienHealProgressBar>();
        popup._progressBar->SetFilledBar(&fill);
        engine::Ref<AlienHealingPopup> target(popup);
        popup._buyButton = &ScreenTemplates::AddButton(root, "BuyButton", "REVIVE", [target] {
            if (target) target->OnClick_Revive();
        });
        // The price goes on the button's "Label" child, which AddButton has to create with a Text
        // on it; SetReviveBtnText later replaces the plain "REVIVE" there.
        popup._buyBtnTextField =
            popup._buyButton->gameObject().FindChild("Label")->GetComponent<engine::Text>();
        popup._increaseTimeButton = &ScreenTemplates::AddButton(root, "IncreaseTimeButton", "+", [target] {
            if (target) target->IncreaseTime();
        });
        popup._decreaseTimeButton = &ScreenTemplates::AddButton(root, "DecreaseTimeButton", "-", [target] {
            if (target) target->DecreaseTime();
        });
        ScreenTemplates::AddButton(root, "CloseButton", "CLOSE", [target] {
            if (target) target->Close();
        });
        popup._alienDelete = &ConfirmAlienDelete::Build(root);
        return root;
    });
}

}  // namespace vxc
