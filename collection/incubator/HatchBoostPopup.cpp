/*
 * Sells two boosts for an incubating egg: less waiting time and a higher hatch chance. Init loads
 * both prices, attaches to the egg's hatch timer and fills the widgets. The step buttons then
 * change two indices that start at 1, and the buy buttons send payments through the transaction
 * platform. Results arrive separately in OnTransactionSucceeded and OnTransactionFailed, which
 * release the running flags. A paid chance boost fetches the eggs and runs Init again, so Init has
 * to cope with being repeated on a live popup.
 */
#include "collection/incubator/HatchBoostPopup.h"

#include <algorithm>
#include <cmath>

#include "client/api/APIManager.h"
#include "collection/common/AlienNames.h"
#include "collection/common/CollectionUi.h"
#include "core/screens/ScreenManager.h"
#include "core/screens/ScreenTemplates.h"
#include "core/state/LocalDataStorage.h"
#include "core/timers/TimerManager.h"
#include "engine/Log.h"
#include "engine/Templates.h"
#include "store/TransactionHandlerHelper.h"
#include "store/TransactionManager.h"

namespace vxc {
namespace {

using TX = GlobalConstants::TransactionType;

// A range test on the numeric values: the chance types of all rarities must stay contiguous in the
// enum, from COMMON to MYTHIC, with no other type between them.
bool IsChanceType(TX type) {
    return static_cast<int>(type) >= static_cast<int>(TX::TX_TYPE_EGG_BOOST_CHANCE_COMMON) &&
           static_cast<int>(type) <= static_cast<int>(TX::TX_TYPE_EGG_BOOST_CHANCE_MYTHIC);
}

// The store platform pays nothing for a species without rarity.
bool HasRarity(const TransactionPlatform& store, GlobalConstants::Alien alien) {
    return store.GetAlienRarityStorage().GetRarity(alien) != GlobalConstants::AlienRarity::NONE;
}

}  // namespace

// Registers the progress update under a name, because InvokeRepeating and CancelInvoke in Init and
// OnTimerEnded refer to it by that name.
HatchBoostPopup::HatchBoostPopup() {
    RegisterInvocable(UPDATE_PROGRESS_BAR, [this] { UpdateProgressBar(); });
}

// Binding here and unbinding in OnDestroy covers the popup's whole life, so a payment result can
// still arrive while Init is waiting for prices.
void HatchBoostPopup::Awake() {
    Popup::Awake();
    TransactionHandlerHelper::BindTransactionEvents(this);
}

void HatchBoostPopup::OnDestroy() {
    TransactionHandlerHelper::UnbindTransactionEvents(this);
    StopFollowingTimer();
    Popup::OnDestroy();
}

// Can be called repeatedly: once the handle is reset, a further call does nothing. It needs the
// _timer that the handle came from, so it must run before _timer is replaced.
void HatchBoostPopup::StopFollowingTimer() {
    if (_timer && _timerEnd) _timer->OnTimerEnd.Unsubscribe(*_timerEnd);
    _timerEnd.reset();
}

// Takes the egg by value because the coroutine suspends, and a reference could dangle by the time
// it resumes. The payment flags and _timeBoosted are left as they are: when a chance boost repeats
// Init, a running time payment stays locked and a paid time boost does not go on sale again.
engine::Task<void> HatchBoostPopup::Init(Egg egg) {
    _hatchChanceIncreaseIndex = 1;
    _hatchTimeIncreaseIndex = 1;
    _egg = std::move(egg);
    // Empty for a name outside the species table. The chance buttons then stay off, while the time
    // boost does not depend on it.
    _alien = AlienNames::FromName(_egg.Alien.Name);
    _timePriceFailed = false;
    _chancePriceFailed = false;
    // The steps and purchases wait for the prices they are shown and paid with.
    _pricesLoading = true;
    UpdateChanceButtonInteractability();
    UpdateTimeButtonInteractability();
    UpdatePayButtons();

    engine::Ref<HatchBoostPopup> self(this);
    if (TransactionPlatform* store = TransactionManager::Instance().get()) {
        auto price = RequestTimePrice(*store);
        _timePriceResponse = co_await price.BoundTo(Lifetime());
    }
    // The platform is looked up again because the first request suspended this coroutine, and the
    // instance may have changed or gone in the meantime.
    if (TransactionPlatform* store = TransactionManager::Instance().get()) {
        // The index is 1 at this point, so the reply is the price of one step; captions and
        // payments multiply it by the chosen steps.
        auto chance = store->GetEggChancePrice(
            _egg.UID, _hatchChanceIncreaseIndex, [](const std::shared_ptr<EggChancePriceResponse>&) {},
            [self](const std::string& message) {
                if (self) self->OnGetEggChancePriceError(message);
            });
        _chancePriceResponse = co_await chance.BoundTo(Lifetime());
    }
    _pricesLoading = false;

    // Must come before the next assignment to _timer: the old handler can only be removed from the
    // timer it was added to.
    StopFollowingTimer();
    TimerManager* timers = TimerManager::Exist() ? TimerManager::Instance() : nullptr;
    // Null when no timer runs for this egg. Update then returns at once and MinutesLeft gives 0.
    _timer = timers ? timers->GetTimerById(TimerType::EggHatch, _egg.UID) : nullptr;
    if (_timer) {
        _timerEnd = _timer->OnTimerEnd.Subscribe([self](TimerType, const std::string&) {
            if (self) self->OnTimerEnded();
        });
    }
    if (_eggImage) {
        _eggImage->SetSprite(
            CollectionUi::IconName(_egg.Alien.Name + GlobalConstants::IconStorage::EGG_STORAGE_SUFFIX));
    }
    // Cancelled first so that a repeated Init does not leave two repeats running. The first repeat
    // comes after one second, hence the direct call in between.
    CancelInvoke(UPDATE_PROGRESS_BAR);
    UpdateProgressBar();
    InvokeRepeating(UPDATE_PROGRESS_BAR, 1.0, 1.0);

    if (_timeLeft) _timeLeft->Init(_timer.Get(), true);
    if (_incubatingText)
        _incubatingText->SetText(ScreenTemplates::ToUpper(_egg.Alien.Name) + INCUBATING_SUFFIX);
    if (_hatchChanceText) {
        _hatchChanceText->SetText(HATCH_CHANCE_PREFIX + std::to_string(_egg.HatchingChance) +
                                  HATCH_CHANCE_SUFFIX);
    }
    // Larger than any real minute count, so the next Update with a timer sees a drop and writes
    // the time caption.
    _minutesToHatchRemaining = INT_MAX;
    UpdateHatchTimeBoostText();
    UpdateChanceBoostText();
    UpdateChanceButtonInteractability();
    UpdateTimeButtonInteractability();
    UpdatePayButtons();
}

// Sets the bar to the share of the incubation already done. With 2 hours in total, 7200 seconds,
// and 1800 remaining, it is (7200 - 1800) / 7200 = 0.75. Text that does not parse leaves remaining
// at 0, which gives a full bar.
void HatchBoostPopup::UpdateProgressBar() {
    const double total = static_cast<double>(_egg.Alien.TimeToIncubate) * 3600.0;
    long long remaining = 0;
    CollectionUi::ParseWholeNumber(_egg.HatchedAtSeconds, remaining);
    // No incubation time counts as done rather than dividing by it.
    double progress =
        total > 0.0 ? std::clamp((total - static_cast<double>(remaining)) / total, 0.0, 1.0) : 1.0;
    if (_progressBar) _progressBar->UpdateBar(static_cast<float>(progress));
}

int HatchBoostPopup::MinutesLeft() const {
    if (!_timer) return 0;
    // Whole minutes, rounded down twice: 119.9 seconds become 119, then 1 minute.
    return static_cast<int>(std::floor(_timer->SecondsLeft())) / 60;
}

void HatchBoostPopup::Update() {
    if (!_timer) return;
    int minutes = MinutesLeft();
    // Runs every frame, but the text is rewritten only when the minute count falls below the
    // lowest one seen since Init.
    if (minutes < _minutesToHatchRemaining) {
        _minutesToHatchRemaining = minutes;
        UpdateHatchTimeBoostText();
    }
}

void HatchBoostPopup::UpdateHatchTimeBoostText() {
    // Without a price the label keeps its previous text.
    if (!_timePriceResponse || !_hatchTimeBoostText) return;
    _hatchTimeBoostText->SetText(HATCH_TIME_BOOST_PREFIX +
                                 CollectionUi::TimePriceCaption(*_timePriceResponse) + MOBILE_PRICE_SUFFIX +
                                 "</color>");
}

void HatchBoostPopup::UpdateChanceBoostText() {
    if (!_chancePriceResponse || !_hatchChanceBoostText) return;
    // The last step may overshoot, so the shown chance is capped. If a step were 5 points, an egg
    // at 80 with index 3 would show 95, and one at 97 with index 1 would show 100 and not 102.
    int chance =
        std::clamp(_egg.HatchingChance + HATCH_CHANCE_INCREASE_THRESHOLD * _hatchChanceIncreaseIndex, 0, 100);
    // The cost is linear in the steps and is not reduced when the chance is capped.
    float cost = _chancePriceResponse->MobilePrice * static_cast<float>(_hatchChanceIncreaseIndex);
    _hatchChanceBoostText->SetText(HATCH_CHANCE_BOOST_PREFIX + std::to_string(chance) + "% = " +
                                   CollectionUi::FormatFloat(cost) + MOBILE_PRICE_SUFFIX + "</color>");
}

// Keeps the time index between 1 and MAX_TIME_STEP by switching off the button that would leave
// the range.
void HatchBoostPopup::UpdateTimeButtonInteractability() {
    if (_increaseTimeButton)
        _increaseTimeButton->SetInteractable(!_pricesLoading && _hatchTimeIncreaseIndex < MAX_TIME_STEP);
    if (_decreaseTimeButton)
        _decreaseTimeButton->SetInteractable(!_pricesLoading && _hatchTimeIncreaseIndex > 1);
}

void HatchBoostPopup::UpdateChanceButtonInteractability() {
    // Without a species member or a chance price there is nothing to step.
    bool usable = _alien.has_value() && _chancePriceResponse && !_chancePriceFailed && !_pricesLoading;
    // The chance at the current index. Once it is 100 or more, another step would add cost but no
    // chance.
    int reached = _egg.HatchingChance + HATCH_CHANCE_INCREASE_THRESHOLD * _hatchChanceIncreaseIndex;
    if (_increaseHatchChanceButton) _increaseHatchChanceButton->SetInteractable(usable && reached < 100);
    if (_decreaseHatchChanceButton)
        _decreaseHatchChanceButton->SetInteractable(usable && _hatchChanceIncreaseIndex > 1);
}

// The single place that works out both buy buttons from the flags. Any code that changes one of
// these flags has to call it afterwards, or the buttons show an outdated state.
void HatchBoostPopup::UpdatePayButtons() {
    if (_buyTimeButton) {
        _buyTimeButton->SetInteractable(!_pricesLoading && !_timePriceFailed && !_timePaymentRunning &&
                                        !_timeBoosted);
    }
    if (_buyHatchChanceButton) {
        _buyHatchChanceButton->SetInteractable(!_pricesLoading && _alien.has_value() &&
                                               _chancePriceResponse && !_chancePriceFailed &&
                                               !_chancePaymentRunning && _egg.HatchingChance < 100);
    }
}

// Runs as the callback of a price request, while the awaiting caller also stores the task's
// result. During Init the step buttons stay off even so, because _pricesLoading is still set.
void HatchBoostPopup::OnGetEggTimePriceSuccess(const std::shared_ptr<DynamicTimePriceResponse>& price) {
    _timePriceResponse = price;
    UpdateHatchTimeBoostText();
    UpdateTimeButtonInteractability();
}

void HatchBoostPopup::OnGetEggTimePriceError(const std::string& message) {
    // The flag matters as well as the button: UpdatePayButtons recalculates the state later and
    // would otherwise switch the button on again.
    _timePriceFailed = true;
    if (_buyTimeButton) _buyTimeButton->SetInteractable(false);
    ScreenManager::ShowError(message);
}

void HatchBoostPopup::OnGetEggChancePriceError(const std::string& message) {
    // Kept for the later updates in Init, which would otherwise overwrite the three button states
    // set here.
    _chancePriceFailed = true;
    if (_increaseHatchChanceButton) _increaseHatchChanceButton->SetInteractable(false);
    if (_decreaseHatchChanceButton) _decreaseHatchChanceButton->SetInteractable(false);
    if (_buyHatchChanceButton) _buyHatchChanceButton->SetInteractable(false);
    ScreenManager::ShowError(message);
}

// Sends the current time index, so callers change the index before calling. The callbacks update
// the caption and report errors; the returned task gives the caller the price itself.
engine::Task<std::shared_ptr<DynamicTimePriceResponse>> HatchBoostPopup::RequestTimePrice(
    TransactionPlatform& store) {
    engine::Ref<HatchBoostPopup> self(this);
    return store.GetEggTimePrice(
        _egg.UID, _hatchTimeIncreaseIndex,
        [self](const std::shared_ptr<DynamicTimePriceResponse>& price) {
            if (self) self->OnGetEggTimePriceSuccess(price);
        },
        [self](const std::string& message) {
            if (self) self->OnGetEggTimePriceError(message);
        });
}

engine::Task<void> HatchBoostPopup::IncreaseTime() {
    TransactionPlatform* store = TransactionManager::Instance().get();
    // The same limits as for the button, checked again here so that the index stays in range
    // however the method is called.
    if (!store || _pricesLoading || _hatchTimeIncreaseIndex >= MAX_TIME_STEP) co_return;
    // Raised before the request, because RequestTimePrice reads the index when it builds the call.
    ++_hatchTimeIncreaseIndex;
    engine::Ref<HatchBoostPopup> self(this);
    auto price = RequestTimePrice(*store);
    _timePriceResponse = co_await price.BoundTo(Lifetime());
    UpdateTimeButtonInteractability();
}

engine::Task<void> HatchBoostPopup::DecreaseTime() {
    TransactionPlatform* store = TransactionManager::Instance().get();
    // Index 1 is the smallest step a price is asked for.
    if (!store || _pricesLoading || _hatchTimeIncreaseIndex <= 1) co_return;
    --_hatchTimeIncreaseIndex;
    engine::Ref<HatchBoostPopup> self(this);
    auto price = RequestTimePrice(*store);
    _timePriceResponse = co_await price.BoundTo(Lifetime());
    UpdateTimeButtonInteractability();
}

// Asks for the price once more and pays with that reply, so the amount sent matches the newest
// caption and not one that has gone stale. After the payment is sent, _timePaymentRunning stays
// set until a transaction result clears it.
engine::Task<void> HatchBoostPopup::BoostTime() {
    TransactionPlatform* store = TransactionManager::Instance().get();
    if (!store || _pricesLoading || _timePaymentRunning || _timeBoosted) co_return;
    // Off from the tap: a second tap while the price is asked again pays nothing more.
    _timePaymentRunning = true;
    UpdatePayButtons();
    engine::Ref<HatchBoostPopup> self(this);
    auto price = RequestTimePrice(*store);
    _timePriceResponse = co_await price.BoundTo(Lifetime());
    // The pointer from before the wait is not reused, since the platform may have been replaced or
    // removed meanwhile.
    store = TransactionManager::Instance().get();
    if (!_timePriceResponse || !store || _egg.UID.empty()) {
        // Nothing is paid: the platform refuses an egg without id without sending.
        _timePaymentRunning = false;
        UpdatePayButtons();
        co_return;
    }
    // Unit price and whole minutes go separately, using the same PaidMinutes rounding as the
    // caption.
    store->BoostEggHatchTimePayment(_egg.UID, _timePriceResponse->MobileUnitAmount,
                                    CollectionUi::PaidMinutes(*_timePriceResponse));
}

// Needs no request, unlike the time steps: the price of one step from Init serves for every index.
void HatchBoostPopup::IncreaseChance() {
    if (_pricesLoading || !_chancePriceResponse) return;
    // Tests the chance reached so far, not the next one, so a final step past 100 is allowed. With
    // steps of 5, an egg at 88 goes to 93, 98 and then 103, shown as 100, and stops there.
    if (_egg.HatchingChance + HATCH_CHANCE_INCREASE_THRESHOLD * _hatchChanceIncreaseIndex >= 100) return;
    ++_hatchChanceIncreaseIndex;
    UpdateChanceBoostText();
    UpdateChanceButtonInteractability();
}

void HatchBoostPopup::DecreaseChance() {
    // One step at least: a payment of no steps is refused before it is sent.
    if (_pricesLoading || _hatchChanceIncreaseIndex <= 1) return;
    --_hatchChanceIncreaseIndex;
    UpdateChanceBoostText();
    UpdateChanceButtonInteractability();
}

// Sends the step count and the price of one step; their product is the cost in the caption. The
// running flag is set only after the checks, so a refused call does not lock the button.
void HatchBoostPopup::BoostChance() {
    TransactionPlatform* store = TransactionManager::Instance().get();
    if (!store || _pricesLoading || !_chancePriceResponse || !_alien || _chancePaymentRunning) return;
    // The platform refuses these without sending: the buttons stay as they are.
    if (_egg.UID.empty() || !HasRarity(*store, *_alien)) return;
    _chancePaymentRunning = true;
    UpdatePayButtons();
    store->BoostEggChancePayment(_egg.UID, *_alien, _hatchChanceIncreaseIndex,
                                 _chancePriceResponse->MobilePrice);
}

// Receives results by transaction type alone; types other than the time boost and the chance
// boosts are ignored.
void HatchBoostPopup::OnTransactionSucceeded(TX transactionType) {
    if (transactionType == TX::TX_TYPE_EGG_BOOST_TIME) {
        _timePaymentRunning = false;
        // Paid: the incubation ends with the timer, and the time is not sold twice meanwhile.
        _timeBoosted = true;
        // Both flags are set before this call, so the button goes straight from running to sold
        // without becoming usable in between.
        UpdatePayButtons();
        if (_timer) _timer->UpdateTimeLeft(0.0f);
    } else if (IsChanceType(transactionType)) {
        // Released at once, so the chance can be boosted again after the refresh if it is still
        // below 100.
        _chancePaymentRunning = false;
        UpdatePayButtons();
        RefreshAfterChanceBoost();
    }
}

void HatchBoostPopup::OnTransactionFailed(TX transactionType) {
    if (transactionType == TX::TX_TYPE_EGG_BOOST_TIME) {
        _timePaymentRunning = false;
    } else if (IsChanceType(transactionType)) {
        _chancePaymentRunning = false;
    } else {
        // Another kind of transaction leaves this popup's flags and buttons untouched.
        return;
    }
    UpdatePayButtons();
}

// Reloads the eggs after a paid chance boost and starts the popup again with the new record, so
// chance, price and step index all begin afresh.
engine::Task<void> HatchBoostPopup::RefreshAfterChanceBoost() {
    // Shared with the callback because that may outlive this coroutine's frame; a captured
    // reference to a local could dangle.
    auto fetched = std::make_shared<bool>(false);
    engine::Task<void> fetch =
        APIManager::FetchEggs([fetched](const std::shared_ptr<EggData>&) { *fetched = true; },
                              [](const std::string& message) { ScreenManager::ShowError(message); });
    co_await fetch.BoundTo(Lifetime());
    // After a failed fetch the message is shown and the popup keeps its present egg.
    if (!*fetched) co_return;
    LocalDataStorage* storage = LocalDataStorage::Instance();
    std::shared_ptr<EggData> data =
        storage && storage->PlayerData ? storage->PlayerData->GetEggData() : nullptr;
    std::optional<Egg> found;
    if (data && data->EggsProgress) {
        for (const Egg& candidate : *data->EggsProgress) {
            if (candidate.UID == _egg.UID) {
                // Copied out of the list, so a later change to the stored eggs does not affect the
                // one passed to Init.
                found = candidate;
                break;
            }
        }
    }
    // An egg no longer in progress has nothing left to boost.
    if (!found) {
        Close();
        co_return;
    }
    // Init detaches the timer only after both price requests. Doing it here keeps the old handler
    // from firing during that wait.
    StopFollowingTimer();
    engine::Task<void> init = Init(*found);
    co_await init.BoundTo(Lifetime());
}

// Stops the repeating update and detaches from the timer before telling listeners, so the end is
// reported once per subscription.
void HatchBoostPopup::OnTimerEnded() {
    CancelInvoke(UPDATE_PROGRESS_BAR);
    StopFollowingTimer();
    // A local copy, because a listener may close the popup or give it another egg while the event
    // is still being delivered.
    Egg egg = _egg;
    OnTimerEnd.Invoke(egg);
}

// Builds the widget tree and stores the references that the update methods use. These methods test
// their widgets for null before use.
void HatchBoostPopup::RegisterTemplate() {
    engine::Templates::Register(TEMPLATE_NAME, [](engine::GameObject& holder) -> engine::GameObject& {
        auto& root = engine::GameObject::Create(TEMPLATE_NAME, &holder, true);
        auto& popup = root.AddComponent<HatchBoostPopup>();
        auto& bar = engine::GameObject::Create("ProgressBar", &root, true);
        auto& fill = ScreenTemplates::AddImage(bar, "Fill");
        popup._progressBar = &bar.AddComponent<EggHatchProgressBar>();
        popup._progressBar->SetFilledBar(&fill);
        popup._eggImage = &ScreenTemplates::AddImage(root, "EggImage");
        popup._incubatingText = &ScreenTemplates::AddText(root, "IncubatingText");
        popup._hatchChanceText = &ScreenTemplates::AddText(root, "HatchChanceText");
        auto& timeLeft = ScreenTemplates::AddText(root, "TimeLeft");
        // The display component is put on the same object as the text it writes to.
        popup._timeLeft = &timeLeft.gameObject().AddComponent<TimerDisplay>();
        popup._timeLeft->SetTimerText(&timeLeft);
        popup._hatchChanceBoostText = &ScreenTemplates::AddText(root, "ChanceBoostText");
        popup._hatchTimeBoostText = &ScreenTemplates::AddText(root, "TimeBoostText");
        engine::Ref<HatchBoostPopup> target(popup);
        // Creates a button whose click runs the action while the popup still exists. Root is
        // captured by reference only for this setup; the stored click handler keeps just the Ref
        // and the action.
        auto button = [&root, target](const char* name, const char* label, auto action) {
            return &ScreenTemplates::AddButton(root, name, label, [target, action] {
                if (target) action(*target);
            });
        };
        popup._increaseTimeButton =
            button("IncreaseTimeButton", "+", [](HatchBoostPopup& p) { p.IncreaseTime(); });
        popup._decreaseTimeButton =
            button("DecreaseTimeButton", "-", [](HatchBoostPopup& p) { p.DecreaseTime(); });
        popup._increaseHatchChanceButton =
            button("IncreaseChanceButton", "+", [](HatchBoostPopup& p) { p.IncreaseChance(); });
        popup._decreaseHatchChanceButton =
            button("DecreaseChanceButton", "-", [](HatchBoostPopup& p) { p.DecreaseChance(); });
        popup._buyHatchChanceButton =
            button("BuyChanceButton", "BUY", [](HatchBoostPopup& p) { p.BoostChance(); });
        popup._buyTimeButton = button("BuyTimeButton", "BUY", [](HatchBoostPopup& p) { p.BoostTime(); });
        button("CloseButton", "CLOSE", [](HatchBoostPopup& p) { p.Close(); });
        return root;
    });
}

}  // namespace vxc
