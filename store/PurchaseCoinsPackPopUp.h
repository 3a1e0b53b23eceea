#pragma once
// PurchaseCoinsPackPopUp: how many coin packs (1 to 5; exactly one on an app-store platform, whose
// purchase buys one product) and the purchase through the store platform's PurchaseCurrencyItem.
// As an AmountPurchasePopup of TX_TYPE_COINS_PACK: success opens CoinPackRewardPopup and closes
// this popup, failure shows a payment-failed warning and makes the popup ready again. On an
// app-store platform the purchase ends with the platform's StorePurchaseEndEvent instead, which
// makes the popup ready again (the balance is redrawn by the shop on
// SuccessfulStoreTransactionEvent). The close and back buttons stay usable throughout.
//
// Template "PurchaseCoinsPackPopUp": "HeaderText", "CoinPackImage", "CoinPackAmount",
// "CoinPackPrice", "IncreaseButton", "DecreaseButton", "PurchaseButton", "BackButton", "CloseButton".

#include <memory>
#include <string>

#include "core/gamedata/CoinPackItem.h"
#include "engine/Event.h"
#include "engine/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "store/AmountPurchasePopup.h"

namespace vxc {

class ShopScreen;
class TransactionPlatform;

class PurchaseCoinsPackPopUp : public AmountPurchasePopup {
public:
    static constexpr char TEMPLATE_NAME[] = "PurchaseCoinsPackPopUp";

    PurchaseCoinsPackPopUp();

    void Init(ShopScreen* shopScreen, const CoinPackItem& coinPackItem,
              engine::GameObject* popupSpawnTransform, float unitPrice);

    void PurchaseCoinPack();
    void ShowOptionsToPurchaseCoinsPackPopUp();

    void OnTransactionSucceeded(GlobalConstants::TransactionType transactionType) override;

    static void RegisterTemplate();

protected:
    void OnDestroy() override;

private:
    void Redraw() override;
    void SetButtonsInteractable(bool interactable) override;

    std::string _coinPackRewardPopup;
    std::string _optionsToPurchaseCoinPack;
    engine::Ref<engine::Image> _coinPackImage;
    engine::Ref<engine::Text> _coinPackAmount;
    engine::Ref<engine::Text> _coinPackPrice;
    engine::Ref<engine::Button> _purchaseButton;
    engine::Ref<ShopScreen> _shopScreen;
    CoinPackItem _coinPackItem;
    // The platform whose store-purchase end this popup waits for, kept while subscribed.
    std::shared_ptr<TransactionPlatform> _platform;
    engine::Subscription _storePurchaseEnd;
};

}  // namespace vxc
