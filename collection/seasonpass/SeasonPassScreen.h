#pragma once
// SeasonPassScreen: sells the season pass. When it starts it asks the store platform for the
// price (a failure disables the buy button and shows the message), paints the pass state, and
// only then hears payment outcomes. The buy button pays the price's mobile price with coins and
// is off from the tap until the season-pass outcome arrives, so a double tap never pays twice.
// A successful payment marks the pass active and ultimate in the account record, refetches the
// aliens, the eggs and the daily tasks (each failure shown, the next still run) and repaints.
//
// The pass state is read from the signed-in account record (the stored copy when none is in
// memory): active and ultimate shows the active container; otherwise "ACTIVATE" (not active) or
// "UPGRADE" (active, not ultimate) with what the purchase brings.
//
// Template "SeasonPassScreen": root "SeasonPassScreen" with "ActivePassContainer",
// "InactivePassContainer" (holding "PriceDescriptionText", "PriceAmountText", "RewardText",
// "BuyButton" and "CurrencyImage") and "BackButton".

#include <memory>

#include "client/records/PriceResponse.h"
#include "core/common/ITransactionHandler.h"
#include "core/screens/BaseScreen.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Task.h"
#include "engine/ui/Button.h"
#include "engine/ui/Color.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace vxc {

class SeasonPassScreen : public BaseScreen, public ITransactionHandler {
public:
    static constexpr char TEMPLATE_NAME[] = "SeasonPassScreen";
    static constexpr char SEASON_PASS_REWARDS_ULTIMATE[] =
        "+10 % EGG DROP RATE<br> +30 ALIEN SLOTS <br> +2 INCUBATION SLOTS <br> MORE BONUSES WILL BE ADDED "
        "SOON";
    static constexpr char SEASON_PASS_REWARDS_UPGRADE[] =
        "+10 % EGG DROP RATE<br> +30 ALIEN SLOTS <br> MORE BONUSES WILL BE ADDED SOON";
    static constexpr char SEASON_PASS_FIRST_LINE_ULTIMATE[] = "ACTIVATE";
    static constexpr char SEASON_PASS_FIRST_LINE_UPGRADE[] = "UPGRADE";
    static constexpr char SEASON_PASS_SECOND_LINE[] = "SEASON PASS";
    static constexpr char PRICE_SUFFIX[] = " $GLIMB";
    static constexpr engine::Color DEFAULT_TEXT_COLOR{1.0f, 1.0f, 1.0f, 1.0f};
    static constexpr engine::Color DEFAULT_PRICE_COLOR{1.0f, 0.84f, 0.0f, 1.0f};

    void Init();
    void SetPassContainer(bool activeSeasonPass, bool isUltimate);
    void OnClick_ActivateSeasonPass();

    void OnTransactionSucceeded(GlobalConstants::TransactionType transactionType) override;
    void OnTransactionFailed(GlobalConstants::TransactionType transactionType) override;

    static void RegisterTemplate();

protected:
    void Start() override;
    void OnDestroy() override;

private:
    engine::Task<void> LoadPrice();
    engine::Task<void> RefreshAfterPurchase();

    engine::Ref<engine::GameObject> _inactivePassContainer;
    engine::Ref<engine::GameObject> _activePassContainer;
    engine::Color _textColor = DEFAULT_TEXT_COLOR;
    engine::Color _priceColor = DEFAULT_PRICE_COLOR;
    engine::Ref<engine::Text> _priceDescriptionText;
    engine::Ref<engine::Text> _priceAmountText;
    engine::Ref<engine::Text> _rewardText;
    engine::Ref<engine::Button> _seasonPassPurchaseButton;
    engine::Ref<engine::Image> _currencyImage;
    std::shared_ptr<PriceResponse> _priceResponse;
    bool _bound = false;
    bool _priceFailed = false;
    bool _paymentRunning = false;
    bool _passBought = false;
};

}  // namespace vxc
