#pragma once
// PurchaseSlotPopup: one more incubator slot for coins. When it starts it asks the store platform
// for the slot price and writes it on the buy button; the buy button pays that price and is off
// from the tap until the outcome of the slot payment arrives. After a successful payment it
// refetches the eggs and closes once the refetch has completed (the incubator then rebuilds with
// the larger slot count); a failed payment leaves it open and usable.
//
// Template "PurchaseSlotPopup": root "PurchaseSlotPopup" with "BuyButton" (its caption on
// "BuyButton/Label") and "CloseButton".

#include <memory>

#include "client/records/PriceResponse.h"
#include "core/common/ITransactionHandler.h"
#include "core/screens/Popup.h"
#include "engine/Event.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/Task.h"
#include "engine/ui/Button.h"
#include "engine/ui/Color.h"
#include "engine/ui/Text.h"

namespace vxc {

class PurchaseSlotPopup : public Popup, public ITransactionHandler {
public:
    static constexpr char TEMPLATE_NAME[] = "PurchaseSlotPopup";
    // {0} the price colour as RRGGBBAA, {1} the price.
    static constexpr char BUY_TEXT_FORMAT[] = "Buy now <br> <color=#{0}>{1} $GLIMB </color>";
    static constexpr engine::Color DEFAULT_PRICE_TEXT_COLOR{1.0f, 0.84f, 0.0f, 1.0f};

    engine::Task<void> SetBuyBtnText();
    void OnClick_PurchaseSlot();

    void OnTransactionSucceeded(GlobalConstants::TransactionType transactionType) override;
    void OnTransactionFailed(GlobalConstants::TransactionType transactionType) override;

    static void RegisterTemplate();

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void OnGetIncubatorSlotPriceSuccess(const std::shared_ptr<PriceResponse>& price);
    engine::Routine CloseAfterEggRefetch();

    engine::Ref<engine::Text> _buyBtnTextField;
    engine::Ref<engine::Button> _buyButton;
    engine::Color _priceTextColor = DEFAULT_PRICE_TEXT_COLOR;
    std::shared_ptr<PriceResponse> _priceResponse;
    bool _paymentRunning = false;
};

}  // namespace vxc
