#pragma once
// AlienHealingPopup: an alien that is still healing: portrait, name, "<NAME> IS HEALING", the
// countdown and progress of its heal timer, and a revive button that pays the price of ending the
// heal at once with coins through the store platform. Revive steps (1 to 26) ask for the price
// again. The revive button is off from the tap until the outcome of the revive payment arrives;
// a success runs the heal timer out. When the heal timer ends the popup raises OnTimerEnd, and the
// aliens grid replaces it with the detail popup. The delete confirmation closes it.
//
// Template "AlienHealingPopup": root "AlienHealingPopup" with "AlienImage", "AlienName",
// "TimeLeft", "HealingText", "ProgressBar" ("ProgressBar/Fill"), "BuyButton" (its caption on
// "BuyButton/Label"), "IncreaseTimeButton", "DecreaseTimeButton", "CloseButton", "DeleteButton"
// and the delete confirmation (ConfirmAlienDelete).

#include <climits>
#include <memory>
#include <optional>

#include "client/records/DynamicTimePriceResponse.h"
#include "collection/aliens/ConfirmAlienDelete.h"
#include "core/common/ITransactionHandler.h"
#include "core/records/OwnedAlien.h"
#include "core/screens/IAlienPopup.h"
#include "core/screens/Popup.h"
#include "core/timers/AlienHealProgressBar.h"
#include "core/timers/Timer.h"
#include "core/timers/TimerDisplay.h"
#include "engine/Event.h"
#include "engine/Ref.h"
#include "engine/Task.h"
#include "engine/ui/Button.h"
#include "engine/ui/Color.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace vxc {

class AlienHealingPopup : public Popup, public IAlienHealingPopup, public ITransactionHandler {
public:
    static constexpr char TEMPLATE_NAME[] = "AlienHealingPopup";
    static constexpr char ALIEN_HEALING_SUFFIX[] = " IS HEALING";
    static constexpr char PRICE_SUFFIX[] = " $GLIMB";
    static constexpr int MAX_REVIVE_STEP = 26;
    static constexpr char UPDATE_BAR[] = "UpdateBar";
    static constexpr engine::Color DEFAULT_PRICE_TEXT_COLOR{0.49f, 0.15f, 0.70f, 1.0f};

    AlienHealingPopup();

    void Init(const OwnedAlien& alien) override;
    void UpdateBar();
    engine::Task<void> IncreaseTime();
    engine::Task<void> DecreaseTime();
    engine::Task<void> OnClick_Revive();

    void OnTransactionSucceeded(GlobalConstants::TransactionType transactionType) override;
    void OnTransactionFailed(GlobalConstants::TransactionType transactionType) override;

    int ReviveStep() const { return _reviveTimeIncreaseIndex; }

    static void RegisterTemplate();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnDestroy() override;

private:
    engine::Task<void> RequestPrice();
    void OnGetAlienRevivePriceSuccess(const std::shared_ptr<DynamicTimePriceResponse>& price);
    void OnGetAlienRevivePriceError(const std::string& message);
    void OnTimerEnded();
    void SetReviveBtnText();
    void UpdateTimeButtonInteractability();
    void StopFollowingTimer();

    engine::Ref<engine::Image> _alienImage;
    engine::Ref<engine::Text> _alienName;
    engine::Ref<TimerDisplay> _timeLeftText;
    engine::Ref<engine::Text> _alienNameHealingText;
    engine::Ref<AlienHealProgressBar> _progressBar;
    engine::Ref<engine::Text> _buyBtnTextField;
    engine::Color _priceTextColor = DEFAULT_PRICE_TEXT_COLOR;
    engine::Ref<ConfirmAlienDelete> _alienDelete;
    engine::Ref<engine::Button> _buyButton;
    engine::Ref<engine::Button> _increaseTimeButton;
    engine::Ref<engine::Button> _decreaseTimeButton;
    int _minutesToHealRemaining = INT_MAX;
    std::shared_ptr<DynamicTimePriceResponse> _priceResponse;
    OwnedAlien _alien;
    engine::Ref<Timer> _timer;
    std::optional<engine::SubscriptionId> _timerEnd;
    std::optional<engine::SubscriptionId> _deleted;
    int _reviveTimeIncreaseIndex = 1;
    bool _priceFailed = false;
    bool _paymentRunning = false;
    // The revive was paid: its button stays off.
    bool _revived = false;
};

}  // namespace vxc
