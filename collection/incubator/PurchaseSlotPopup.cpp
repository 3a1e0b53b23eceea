/*
 * Sells one incubator slot: it fetches a price, starts a payment with it and waits for the
 * outcome. The price reply has two uses, the caption on the button and the stored response without
 * which a tap does nothing. The payment call returns no result here; the outcome comes back
 * through the transaction events bound in Awake, and _paymentRunning links the two. Success leads
 * to an egg refetch before the popup closes.
 */
#include "collection/incubator/PurchaseSlotPopup.h"

#include <fmt/format.h>

#include "client/api/APIManager.h"
#include "collection/common/CollectionUi.h"
#include "core/screens/ScreenManager.h"
#include "core/screens/ScreenTemplates.h"
#include "engine/Templates.h"
#include "store/TransactionHandlerHelper.h"
#include "store/TransactionManager.h"

namespace vxc {

using TX = GlobalConstants::TransactionType;

void PurchaseSlotPopup::Awake() {
    Popup::Awake();
    TransactionHandlerHelper::BindTransactionEvents(this);
}

void PurchaseSlotPopup::OnDestroy() {
    // Unbinding comes before the base teardown, so no payment outcome is delivered to a popup that
    // is being taken apart.
    TransactionHandlerHelper::UnbindTransactionEvents(this);
    Popup::OnDestroy();
}

// The task is started and not awaited; the popup is already visible while the price is on its way.
void PurchaseSlotPopup::Start() { SetBuyBtnText(); }

engine::Task<void> PurchaseSlotPopup::SetBuyBtnText() {
    TransactionPlatform* store = TransactionManager::Instance().get();
    if (!store) co_return;
    engine::Ref<PurchaseSlotPopup> self(this);
    auto price = store->GetIncubatorSlotPrice(
        [self](const std::shared_ptr<PriceResponse>& reply) {
            if (self) self->OnGetIncubatorSlotPriceSuccess(reply);
        },
        [](const std::string& message) { ScreenManager::ShowError(message); });
    // The wait is tied to the popup's lifetime, so the response is not stored into a destroyed
    // popup. Until it is stored, taps on the buy button are ignored.
    _priceResponse = co_await price.BoundTo(Lifetime());
}

void PurchaseSlotPopup::OnGetIncubatorSlotPriceSuccess(const std::shared_ptr<PriceResponse>& price) {
    // A missing reply leaves the button's first caption in place.
    if (!price || !_buyBtnTextField) return;
    _buyBtnTextField->SetText(fmt::format(BUY_TEXT_FORMAT, CollectionUi::Rgba(_priceTextColor),
                                          CollectionUi::FormatFloat(price->MobilePrice)));
}

void PurchaseSlotPopup::OnClick_PurchaseSlot() {
    TransactionPlatform* store = TransactionManager::Instance().get();
    if (!store || !_priceResponse || _paymentRunning) return;
    // The flag is set before the payment starts: an outcome arriving during the call would clear
    // it, and setting it afterwards would block any further try.
    _paymentRunning = true;
    if (_buyButton) _buyButton->SetInteractable(false);
    store->BuyIncubatorSlotPayment(_priceResponse->Price);
}

void PurchaseSlotPopup::OnTransactionSucceeded(TX transactionType) {
    // Outcomes of other kinds of purchase can arrive here too and must not end the wait for this
    // one.
    if (transactionType != TX::TX_TYPE_INCUBATOR_SLOT) return;
    _paymentRunning = false;
    // The coroutine is started only while the popup is active and enabled.
    if (IsActiveAndEnabled()) StartCoroutine(CloseAfterEggRefetch());
}

void PurchaseSlotPopup::OnTransactionFailed(TX transactionType) {
    if (transactionType != TX::TX_TYPE_INCUBATOR_SLOT) return;
    _paymentRunning = false;
    // The flag and the button are released together, and the stored price is kept, so the player
    // can try again without a new price request.
    if (_buyButton) _buyButton->SetInteractable(true);
}

engine::Routine PurchaseSlotPopup::CloseAfterEggRefetch() {
    engine::Task<void> fetch =
        APIManager::FetchEggs(nullptr, [](const std::string& message) { ScreenManager::ShowError(message); });
    // The routine polls the task through its own copy of the handle until the task is done. Only
    // then can the fault check below tell whether to close; a faulted fetch leaves the popup open.
    engine::WaitUntil done([fetch] { return fetch.IsDone(); });
    co_await done;
    if (!fetch.IsFaulted()) Close();
}

void PurchaseSlotPopup::RegisterTemplate() {
    engine::Templates::Register(TEMPLATE_NAME, [](engine::GameObject& holder) -> engine::GameObject& {
        auto& root = engine::GameObject::Create(TEMPLATE_NAME, &holder, true);
        auto& popup = root.AddComponent<PurchaseSlotPopup>();
        engine::Ref<PurchaseSlotPopup> target(popup);
        popup._buyButton = &ScreenTemplates::AddButton(root, "BuyButton", "Buy now", [target] {
            if (target) target->OnClick_PurchaseSlot();
        });
        // This relies on AddButton giving the button a child named "Label" that carries the text.
        popup._buyBtnTextField =
            popup._buyButton->gameObject().FindChild("Label")->GetComponent<engine::Text>();
        ScreenTemplates::AddButton(root, "CloseButton", "CLOSE", [target] {
            if (target) target->Close();
        });
        return root;
    });
}

}  // namespace vxc
