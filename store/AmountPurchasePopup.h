#pragma once
// AmountPurchasePopup: what the lootbox and coin-pack purchase popups share: the count stepper
// (LOOTBOX_AMOUNT_THRESHOLD_LOW to LOOTBOX_AMOUNT_THRESHOLD_HIGH), the payment state and the
// failure of a payment of its own type. A transaction handler from creation to destruction; it
// reacts only to outcomes of its own type while its own payment runs. While a payment runs the
// pay buttons and the stepper are off.

#include <string>

#include "core/common/GlobalConstants.h"
#include "core/common/IAPICallback.h"
#include "core/common/ITransactionHandler.h"
#include "core/screens/Popup.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace vxc {

class AmountPurchasePopup : public Popup, public ITransactionHandler, public IAPICallback {
public:
    static constexpr int LOOTBOX_AMOUNT_THRESHOLD_LOW = 1;
    static constexpr int LOOTBOX_AMOUNT_THRESHOLD_HIGH = 5;

    void IncreaseAmount();
    void DecreaseAmount();

    // Shows the payment-failed warning and makes the popup ready again.
    void OnTransactionFailed(GlobalConstants::TransactionType transactionType) override;
    void OnSuccess() override {}
    void OnError(const std::string& errorMessage) override;

    int Count() const { return _currentLootBoxCount; }
    bool IsPaying() const { return _paying; }

protected:
    explicit AmountPurchasePopup(GlobalConstants::TransactionType ownType) : _ownType(ownType) {}

    void Awake() override;
    void OnDestroy() override;

    // Writes the count and the price, then the stepper.
    virtual void Redraw() = 0;
    // The stepper by the count, unless a payment runs.
    void UpdateButtonsInteractable();
    // The stepper and the pay buttons.
    virtual void SetButtonsInteractable(bool interactable) = 0;
    // Begins the payment: the buttons off.
    void StartPayment();
    void EndPayment();
    // Whether an outcome of that type ends this popup's payment.
    bool IsOwnOutcome(GlobalConstants::TransactionType transactionType) const;

    std::string _paymentFailedWarning;
    engine::Ref<engine::Text> _headerText;
    engine::Ref<engine::Button> _increaseAmountButton;
    engine::Ref<engine::Button> _decreaseAmountButton;
    engine::Ref<engine::Button> _closeButton;
    engine::Ref<engine::GameObject> _popupSpawnTransform;
    int _currentLootBoxCount = 1;
    // The count's upper bound here (one where a payment buys a single item).
    int _highestCount = LOOTBOX_AMOUNT_THRESHOLD_HIGH;
    float _amount = 0;
    bool _paying = false;

private:
    const GlobalConstants::TransactionType _ownType;
};

}  // namespace vxc
