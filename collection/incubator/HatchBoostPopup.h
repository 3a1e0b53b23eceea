#pragma once
// HatchBoostPopup: a hatching egg with its progress and countdown, and two boosts paid with coins
// through the store platform: a time boost that ends the incubation at once, and a chance boost
// that raises the hatch chance by 10 points per step (at most to 100 %). Prices come from the
// store platform at set-up and at each time step; a failed price disables what it prices.
//
// A pay button is off from the tap until the outcome of its own payment type arrives (success or
// failure); a payment the platform would refuse without sending (no egg id, a species without
// rarity) leaves it as it was. A species that is no GlobalConstants::Alien member disables the
// chance boost. A successful time boost runs the hatch timer out (the popup then raises
// OnTimerEnd and the incubator claims the egg); a successful chance boost refetches the eggs and
// shows the egg anew, or closes when the egg is no longer in progress.
//
// Template "HatchBoostPopup": root "HatchBoostPopup" with "ProgressBar" ("ProgressBar/Fill"),
// "EggImage", "IncubatingText", "HatchChanceText", "TimeLeft", "ChanceBoostText",
// "TimeBoostText", "IncreaseTimeButton", "DecreaseTimeButton", "IncreaseChanceButton",
// "DecreaseChanceButton", "BuyChanceButton", "BuyTimeButton" and "CloseButton".

#include <climits>
#include <memory>
#include <optional>

#include "client/records/DynamicTimePriceResponse.h"
#include "client/records/EggChancePriceResponse.h"
#include "core/common/GlobalConstants.h"
#include "core/common/ITransactionHandler.h"
#include "core/records/Egg.h"
#include "core/screens/Popup.h"
#include "core/timers/EggHatchProgressBar.h"
#include "core/timers/Timer.h"
#include "core/timers/TimerDisplay.h"
#include "engine/Event.h"
#include "engine/Ref.h"
#include "engine/Task.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace vxc {

class TransactionPlatform;

class HatchBoostPopup : public Popup, public ITransactionHandler {
public:
    static constexpr char TEMPLATE_NAME[] = "HatchBoostPopup";
    static constexpr char PRICE_SUFFIX[] = " $GLIMB";
    static constexpr char MOBILE_PRICE_SUFFIX[] = " GLIMB-X";
    static constexpr char INCUBATING_SUFFIX[] = " EGG INCUBATING";
    static constexpr char HATCH_CHANCE_PREFIX[] = "CHANCE OF HATCH: ";
    static constexpr char HATCH_CHANCE_SUFFIX[] = "%";
    static constexpr char HATCH_CHANCE_BOOST_PREFIX[] = "BOOST CHANCE <br> <color=#7E27B3>";
    static constexpr char HATCH_TIME_BOOST_PREFIX[] = "BOOST TIME <br> <color=#7E27B3>";
    static constexpr int HATCH_CHANCE_INCREASE_THRESHOLD = 10;
    static constexpr int MAX_TIME_STEP = 10;
    static constexpr char UPDATE_PROGRESS_BAR[] = "UpdateProgressBar";

    // Raised with the egg when its hatch timer ends while the popup is open.
    engine::Event<const Egg&> OnTimerEnd;

    HatchBoostPopup();

    engine::Task<void> Init(Egg egg);
    void UpdateProgressBar();
    engine::Task<void> IncreaseTime();
    engine::Task<void> DecreaseTime();
    engine::Task<void> BoostTime();
    void IncreaseChance();
    void DecreaseChance();
    void BoostChance();

    void OnTransactionSucceeded(GlobalConstants::TransactionType transactionType) override;
    void OnTransactionFailed(GlobalConstants::TransactionType transactionType) override;

    int ChanceStep() const { return _hatchChanceIncreaseIndex; }
    int TimeStep() const { return _hatchTimeIncreaseIndex; }

    static void RegisterTemplate();

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void OnGetEggTimePriceSuccess(const std::shared_ptr<DynamicTimePriceResponse>& price);
    void OnGetEggTimePriceError(const std::string& message);
    void OnGetEggChancePriceError(const std::string& message);
    void OnTimerEnded();
    void UpdateHatchTimeBoostText();
    void UpdateChanceBoostText();
    void UpdateTimeButtonInteractability();
    void UpdateChanceButtonInteractability();
    void UpdatePayButtons();
    void StopFollowingTimer();
    engine::Task<void> RefreshAfterChanceBoost();
    engine::Task<std::shared_ptr<DynamicTimePriceResponse>> RequestTimePrice(TransactionPlatform& store);
    int MinutesLeft() const;

    engine::Ref<EggHatchProgressBar> _progressBar;
    engine::Ref<engine::Image> _eggImage;
    engine::Ref<engine::Text> _incubatingText;
    engine::Ref<engine::Text> _hatchChanceText;
    engine::Ref<TimerDisplay> _timeLeft;
    engine::Ref<engine::Text> _hatchChanceBoostText;
    engine::Ref<engine::Text> _hatchTimeBoostText;
    engine::Ref<engine::Button> _increaseTimeButton;
    engine::Ref<engine::Button> _decreaseTimeButton;
    engine::Ref<engine::Button> _increaseHatchChanceButton;
    engine::Ref<engine::Button> _decreaseHatchChanceButton;
    engine::Ref<engine::Button> _buyHatchChanceButton;
    engine::Ref<engine::Button> _buyTimeButton;
    std::optional<GlobalConstants::Alien> _alien;
    Egg _egg;
    engine::Ref<Timer> _timer;
    std::optional<engine::SubscriptionId> _timerEnd;
    int _hatchChanceIncreaseIndex = 1;
    int _hatchTimeIncreaseIndex = 1;
    int _minutesToHatchRemaining = INT_MAX;
    std::shared_ptr<DynamicTimePriceResponse> _timePriceResponse;
    std::shared_ptr<EggChancePriceResponse> _chancePriceResponse;
    bool _timePriceFailed = false;
    bool _chancePriceFailed = false;
    bool _timePaymentRunning = false;
    bool _chancePaymentRunning = false;
    // The time boost was paid: it is not offered again.
    bool _timeBoosted = false;
    // From the start of Init until its two price replies are in.
    bool _pricesLoading = false;
};

}  // namespace vxc
