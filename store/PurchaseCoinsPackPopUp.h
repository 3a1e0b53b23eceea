#pragma once
// PurchaseCoinsPackPopUp: how many coin packs (1 to 5) and the purchase through the store
// platform's PurchaseCurrencyItem. A transaction handler from creation to destruction; it reacts
// only to outcomes of its own type (TX_TYPE_COINS_PACK) while its purchase runs: success opens
// CoinPackRewardPopup and closes this popup, failure shows a payment-failed warning and makes the
// popup ready again. On an app-store platform the purchase ends with the platform's
// StorePurchaseEndEvent instead, which makes the popup ready again (the balance is redrawn by the
// shop on SuccessfulStoreTransactionEvent). The close and back buttons stay usable throughout.
//
// Template "PurchaseCoinsPackPopUp": "HeaderText", "CoinPackImage", "CoinPackAmount",
// "CoinPackPrice", "IncreaseButton", "DecreaseButton", "PurchaseButton", "BackButton", "CloseButton".

#include <memory>
#include <string>

#include "core/common/IAPICallback.h"
#include "core/common/ITransactionHandler.h"
#include "core/gamedata/CoinPackItem.h"
#include "core/screens/Popup.h"
#include "engine/Event.h"
#include "engine/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace vxc {

class ShopScreen;
class TransactionPlatform;

class PurchaseCoinsPackPopUp : public Popup, public ITransactionHandler, public IAPICallback {
public:
    static constexpr char TEMPLATE_NAME[] = "PurchaseCoinsPackPopUp";
    static constexpr int LOOTBOX_AMOUNT_THRESHOLD_LOW = 1;
    static constexpr int LOOTBOX_AMOUNT_THRESHOLD_HIGH = 5;

    void Init(ShopScreen* shopScreen, const CoinPackItem& coinPackItem,
              engine::GameObject* popupSpawnTransform, float unitPrice);

    void IncreaseAmount();
    void DecreaseAmount();
    void PurchaseCoinPack();
    void ShowOptionsToPurchaseCoinsPackPopUp();

    void OnTransactionSucceeded(GlobalConstants::TransactionType transactionType) override;
    void OnTransactionFailed(GlobalConstants::TransactionType transactionType) override;
    void OnSuccess() override {}
    void OnError(const std::string& errorMessage) override;

    int Count() const { return _currentLootBoxCount; }
    bool IsPaying() const { return _paying; }

    static void RegisterTemplate();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void Redraw();
    void UpdateButtonsInteractable();
    void SetButtonsInteractable(bool interactable);
    void EndPayment();

    std::string _paymentFailedWarning;
    std::string _coinPackRewardPopup;
    std::string _optionsToPurchaseCoinPack;
    engine::Ref<engine::Text> _headerText;
    engine::Ref<engine::Image> _coinPackImage;
    engine::Ref<engine::Text> _coinPackAmount;
    engine::Ref<engine::Text> _coinPackPrice;
    engine::Ref<engine::Button> _increaseAmountButton;
    engine::Ref<engine::Button> _decreaseAmountButton;
    engine::Ref<engine::Button> _closeButton;
    engine::Ref<engine::Button> _purchaseButton;
    engine::Ref<ShopScreen> _shopScreen;
    CoinPackItem _coinPackItem;
    engine::Ref<engine::GameObject> _popupSpawnTransform;
    int _currentLootBoxCount = 1;
    float _amount = 0;
    bool _paying = false;
    // The platform whose store-purchase end this popup waits for, kept while subscribed.
    std::shared_ptr<TransactionPlatform> _platform;
    engine::Subscription _storePurchaseEnd;
};

}  // namespace vxc
