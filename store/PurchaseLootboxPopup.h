#pragma once
// PurchaseLootboxPopup: how many lootboxes (1 to 5) and the payment, with coins or with the second
// token. As an AmountPurchasePopup of TX_TYPE_SHOP_ITEM: success opens LootboxRewardPopup with the
// count and closes this popup; failure shows a payment-failed warning and makes the popup ready
// again. Other payments' outcomes leave it as it is.
//
// The pay buttons (and the stepper) are off while a payment runs and on again when it ends; the
// close and back buttons stay usable. A coin payment is refused on the screen, with the
// not-enough-coins panel, when the player's known balance is below the total. The second token
// pays only on platforms that take it; elsewhere its button starts nothing. An item without a uid
// is refused with ERROR_NO_ITEM before anything starts.
//
// A discount the player chose for this lootbox (StoreUi::RecordedDiscount) sets the coin price
// shown and checked; paying first creates the discount on the server (CreateDiscountMobile), which
// applies it to the payment that follows, and the recorded discount is then used up. A discount
// the server did not create shows the reason and makes the popup ready again; nothing was paid.
//
// Template "PurchaseLootboxPopup": "HeaderText", "LootboxImage", "LootboxAmount", "KWLTPrice",
// "CurrencyPrice", "IncreaseButton", "DecreaseButton", "PurchaseWithKWLTButton",
// "PurchaseWithCurrencyButton", "BackButton", "CloseButton" and the hidden panel
// "NotEnoughCurrencyWarning" (its "CloseButton" hides it).

#include <optional>
#include <string>

#include "core/gamedata/DiscountData.h"
#include "core/gamedata/ShopItem.h"
#include "engine/Ref.h"
#include "engine/Task.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "store/AmountPurchasePopup.h"

namespace vxc {

class ShopScreen;
class SimpleWarningUI;

class PurchaseLootboxPopup : public AmountPurchasePopup {
public:
    static constexpr char TEMPLATE_NAME[] = "PurchaseLootboxPopup";
    static constexpr char HEADER_PREFIX[] = "DO YOU WANT TO PURCHASE THE ";
    static constexpr char HEADER_SUFFIX[] = " LOOTBOX?";
    static constexpr char ERROR_NO_ITEM[] = "This lootbox cannot be bought right now.";
    static constexpr char ERROR_DISCOUNT[] = "Your discount could not be applied; nothing was paid.";

    PurchaseLootboxPopup();

    void Init(ShopScreen* shopScreen, const ShopItem& shopItem, engine::GameObject* popupSpawnTransform,
              float unitPrice);

    void PurchaseLootBoxWithCurrency();
    void PurchaseLootBoxWithKWLT();
    void ShowOptionPopup();
    void ShowNotEnoughCurrencyPopup();
    void HideNotEnoughCurrencyPopup();

    void OnTransactionSucceeded(GlobalConstants::TransactionType transactionType) override;

    // The coin price of one lootbox: the discounted one while a discount applies.
    float UnitCoinPrice() const;

    static void RegisterTemplate();

private:
    void Redraw() override;
    void SetButtonsInteractable(bool interactable) override;
    // Creates the discount on the server, then pays.
    engine::Task<void> PayWithDiscount();
    void PayWithCoins();

    std::string _lootboxRewardPopup;
    std::string _optionsToPurchaseLootboxPopup;
    engine::Ref<engine::Image> _lootboxImage;
    engine::Ref<engine::Text> _lootboxAmount;
    engine::Ref<engine::Text> _lootboxKWLTPrice;
    engine::Ref<engine::Text> _lootboxCurrencyPrice;
    engine::Ref<engine::Button> _purchaseWithKWLTButton;
    engine::Ref<engine::Button> _purchaseWithCurrencyButton;
    engine::Ref<SimpleWarningUI> _notEnoughCurrencyWarning;
    engine::Ref<ShopScreen> _shopScreen;
    ShopItem _shopItem;
    std::optional<DiscountData> _discount;
    // The server holds the discount: the next payment needs no new one.
    bool _discountCreated = false;
};

}  // namespace vxc
