#pragma once
// DiscountLootboxPopup: how many staking points the player puts into one lootbox to lower its coin
// price. It asks the hosting page for the wallet address and the server for the points that
// wallet holds (the upper limit of the choice; on the phone no address comes and the limits stay
// 1 to 100), and the server for the discounted price of the chosen number, ESTIMATE_DELAY_SECONDS
// of real time after the number last changed. Confirming records the discount in the in-memory
// cache and goes on to the purchase options, through DiscountNoticePopup unless the player turned
// the notice off.
//
// The choice stays within its limits: the stepper steps only inside them and a typed text is
// read safely (empty keeps the number, a text that is no whole number gives the lower limit, a
// number beyond either limit, however large, gives that limit). A failed points or estimate
// request (a task fault included, such as a reply that is no JSON) shows an error and leaves the
// price and the limits as they were; after an estimate the stepper and the field are usable again
// by their limits, and the purchase button only after an estimate that succeeded.
//
// Template "DiscountLootboxPopup": "HeaderText", "LootboxImage", "LootboxPrice",
// "DiscountAppliedSection" (hidden unless a discount is applied), "NewDiscountSection" with
// "StakingPtsAmount" (an input field with "Text" and "Caret"), "IncreaseButton" and
// "DecreaseButton" (HoldButtons), and "PurchaseButton", "BackButton", "CloseButton".

#include <cstdint>
#include <optional>
#include <string>

#include "core/gamedata/ShopItem.h"
#include "core/screens/Popup.h"
#include "engine/Event.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/Task.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"

namespace vxc {

class DiscountAppliedSection;
class HoldButton;

class DiscountLootboxPopup : public Popup {
public:
    static constexpr char TEMPLATE_NAME[] = "DiscountLootboxPopup";
    static constexpr char HEADER_PREFIX[] = "DO YOU WANT TO PURCHASE THE ";
    static constexpr char HEADER_SUFFIX[] = " LOOTBOX?";
    static constexpr char PRICE_SUFFIX[] = " $GLIMB";
    static constexpr char CALCULATING_TEXT[] = "Calculating...";
    static constexpr char ERROR_POINTS_FAILED[] = "Your staking points could not be read. Please try again.";
    static constexpr char ERROR_ESTIMATE_FAILED[] =
        "The discounted price could not be calculated. Please try again.";
    static constexpr double ESTIMATE_DELAY_SECONDS = 2.0;

    void Init(const ShopItem& shopItem, engine::GameObject* popupSpawnTransform, bool useDiscount,
              float discountedPrice, double discountPoints);

    void OnReceivedUserAddress(const std::string& address) { _userAddress = address; }
    void IncreaseAmount();
    void DecreaseAmount();
    void UpdateField(const std::string& text);
    void UpdateButtonsInteractable();
    void OnClick_Insert();
    void ShowOptionPopup();
    void OnError(const std::string& message);
    void OnSuccessCheckPoints() {}
    void OnSuccessEstimateDiscount() {}

    // The typed text as the choice reads it (see the top of this file), before clamping: none for
    // an empty text.
    static std::optional<std::int64_t> ReadTypedPoints(const std::string& text, int lowerLimit);

    // Records the discount of that item in the in-memory cache, replacing any earlier one.
    static void RecordDiscount(const std::string& shopItemUid, float discountedPrice, double points);
    // Opens the purchase options of the item (with no shop screen) under the parent.
    static void OpenOptions(const std::string& templateName, const ShopItem& shopItem,
                            engine::GameObject* popupSpawnTransform);

    // Readings.
    int CurrentStakingPoints() const { return _currentStakingPts; }
    int LowerLimit() const { return LOOTBOX_AMOUNT_THRESHOLD_LOW; }
    int UpperLimit() const { return LOOTBOX_AMOUNT_THRESHOLD_HIGH; }
    float EstimatedPrice() const { return _amount; }

    static void RegisterTemplate();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    engine::Routine GetPointsAvailable();
    engine::Task<void> CheckPoints();
    engine::Routine Timer();
    // Awaits the estimate; the discounted price, or none when it failed (the error shown).
    engine::Task<std::optional<float>> EstimateDiscount(std::string uid, int points);
    // The stepper's buttons by the limits.
    void EnableButtonsByLimits();
    // The stepper's and the field's usable state by the limits, without touching the estimate.
    void EnableStepperByLimits();
    // The choice written in the field, without notifying.
    void ShowPoints();
    void SetStepperEnabled(bool enabled);
    // A price shown; the last one stays for when an estimate fails.
    void SetPriceText(const std::string& text);

    engine::Ref<DiscountAppliedSection> _discountAppliedSection;
    engine::Ref<engine::GameObject> _newDiscountSection;
    std::string _discountNoticePopup;
    std::string _optionsToPurchaseLootboxPopup;
    engine::Ref<engine::Text> _headerText;
    engine::Ref<engine::Image> _lootboxImage;
    engine::Ref<engine::InputField> _stakingPtsAmount;
    engine::Ref<engine::Text> _lootboxPrice;
    engine::Ref<engine::GameObject> _caretRect;
    engine::Ref<engine::GameObject> _textRect;
    engine::Ref<HoldButton> _increaseAmountButton;
    engine::Ref<HoldButton> _decreaseAmountButton;
    engine::Ref<engine::Button> _closeButton;
    engine::Ref<engine::Button> _purchaseButton;
    ShopItem _shopItem;
    engine::Ref<engine::GameObject> _popupSpawnTransform;
    bool _useDiscount = false;
    int _currentStakingPts = 0;
    int LOOTBOX_AMOUNT_THRESHOLD_LOW = 1;
    int LOOTBOX_AMOUNT_THRESHOLD_HIGH = 100;
    std::string _userAddress;
    float _amount = 0;
    std::string _shownPrice;

    engine::RoutineHandle _timerRoutine;
    // Counts the estimate routine's restarts; an estimate that outlived its routine changes nothing.
    std::uint64_t _estimateGeneration = 0;
    std::optional<engine::SubscriptionId> _endEditListener;
    engine::Subscription _addressSubscription;
};

}  // namespace vxc
