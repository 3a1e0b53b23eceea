/*
 * Steps a count between its bounds and ties the outcome of a payment to the popup that started it.
 * StartPayment raises _paying and EndPayment lowers it; in between, IsOwnOutcome lets outcomes of
 * the popup's own type through. The transaction events are bound in Awake and unbound in
 * OnDestroy.
 */
#include "store/AmountPurchasePopup.h"

#include "core/screens/ScreenManager.h"
#include "store/SimpleWarningUI.h"
#include "store/StoreUi.h"
#include "store/TransactionHandlerHelper.h"

namespace vxc {

void AmountPurchasePopup::Awake() {
    Popup::Awake();
    TransactionHandlerHelper::BindTransactionEvents(this);
}

void AmountPurchasePopup::OnDestroy() {
    StopAllCoroutines();
    TransactionHandlerHelper::UnbindTransactionEvents(this);
}

void AmountPurchasePopup::UpdateButtonsInteractable() {
    // A redraw during a payment must not turn the stepper on again.
    if (_paying) return;
    if (_increaseAmountButton) _increaseAmountButton->SetInteractable(_currentLootBoxCount < _highestCount);
    if (_decreaseAmountButton)
        _decreaseAmountButton->SetInteractable(_currentLootBoxCount > LOOTBOX_AMOUNT_THRESHOLD_LOW);
}

void AmountPurchasePopup::IncreaseAmount() {
    if (_currentLootBoxCount >= _highestCount) return;
    ++_currentLootBoxCount;
    Redraw();
}

void AmountPurchasePopup::DecreaseAmount() {
    if (_currentLootBoxCount <= LOOTBOX_AMOUNT_THRESHOLD_LOW) return;
    --_currentLootBoxCount;
    Redraw();
}

void AmountPurchasePopup::StartPayment() {
    _paying = true;
    SetButtonsInteractable(false);
}

void AmountPurchasePopup::EndPayment() {
    // Lowered first, because UpdateButtonsInteractable returns at once while it is set. The limits
    // come last, since the call before them turns both stepper buttons on: at count 1 the decrease
    // button goes off again.
    _paying = false;
    SetButtonsInteractable(true);
    UpdateButtonsInteractable();
}

bool AmountPurchasePopup::IsOwnOutcome(GlobalConstants::TransactionType transactionType) const {
    return transactionType == _ownType && _paying;
}

void AmountPurchasePopup::OnTransactionFailed(GlobalConstants::TransactionType transactionType) {
    if (!IsOwnOutcome(transactionType)) return;
    if (auto* warning =
            StoreUi::SpawnComponent<SimpleWarningUI>(_paymentFailedWarning, _popupSpawnTransform.Get()))
        warning->Enable(true);
    EndPayment();
}

void AmountPurchasePopup::OnError(const std::string& errorMessage) { ScreenManager::ShowError(errorMessage); }

}  // namespace vxc
