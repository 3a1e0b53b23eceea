#pragma once
// StoreTransactionPlatform: what the Android and iOS platforms share: the store initialisation,
// the store listener and the coin payments (the prices, the payments' outcomes and the
// user-details refresh come from ServerTransactionPlatform). Each
// store's own part is how a purchase's receipt is confirmed with the game server
// (ConfirmWithServer).
//
// App-store purchases: a paid purchase is answered Pending to the store and stays open there
// (the store keeps it across restarts) until the game server has confirmed its receipt with the
// signed-in player's token. Its confirmation is sent when the store delivers it while a player is
// signed in, again after every after-login refresh and whenever the shop opens while one is open,
// and when the player taps a pack whose purchase is still open (in place of a new purchase). One
// confirmation per purchase runs at a time. Endings, each after StorePurchaseEndEvent:
// - confirmed: the store is told the purchase is finished (Consume), then the user-details
//   refresh and SuccessfulStoreTransactionEvent;
// - refused for good (the server read the receipt and refused it: 400, 409 or 422): finished with
//   the store as well, and ERROR_RECEIPT_REFUSED with the server's reason is shown;
// - failed in transit (no token, 401, 5xx, a time-out, no connection): kept for the next try; the
//   player who waits on it reads ERROR_CONFIRMATION_FAILED (the log keeps the detail);
// - a receipt that cannot be read stays open and shows ERROR_RECEIPT_UNREADABLE.
// Nothing credits the player on the client's word: the server credits each receipt once, and the
// balance is the server's. Receipts and tokens never reach the log.
//
// Coin payments: the payment's own type goes with its outcome (two payments running at once
// each report their own). `_transactionType` still remembers the last type started.

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/Event.h"
#include "engine/Task.h"
#include "platform/purchasing/Product.h"
#include "platform/purchasing/StoreController.h"
#include "platform/purchasing/StoreListener.h"
#include "store/ServerTransactionPlatform.h"

namespace vxc {

class StoreTransactionPlatform : public ServerTransactionPlatform,
                                 public platform::purchasing::IStoreListener {
public:
    using Product = platform::purchasing::Product;

    // The services core's environment and the products the store sells.
    static constexpr char SERVICES_ENVIRONMENT[] = "production";
    static constexpr const char* COIN_PACK_IDS[] = {"currency_pack_60", "currency_pack_260",
                                                    "currency_pack_1110", "currency_pack_2220",
                                                    "currency_pack_5440"};
    static constexpr char ERROR_RECEIPT_UNREADABLE[] =
        "Your purchase could not be confirmed. It stays open with the store and will be confirmed once "
        "its receipt can be read.";
    static constexpr char ERROR_CONFIRMATION_FAILED[] =
        "Your purchase could not be confirmed yet. It stays open and will be confirmed automatically; "
        "tap the pack again to try now.";
    static constexpr char ERROR_RECEIPT_REFUSED[] = "The game server refused this purchase: ";
    static constexpr char ERROR_PURCHASE_PENDING[] =
        "A purchase of this pack is still waiting for the store's approval.";

    // None until the store reports that it is initialised.
    platform::purchasing::IStoreController* StoreController() const { return _storeController.get(); }
    TransactionType LastTransactionType() const { return _transactionType; }

    // Tells the store that the purchase is finished.
    void Consume(const Product& product);

    void ConfirmOpenPurchases() override;
    // The purchases delivered and not finished, by transaction id.
    std::vector<std::string> OpenPurchases() const;

    // The store listener.
    void OnInitialized(const std::shared_ptr<platform::purchasing::IStoreController>& controller) override;
    void OnInitializeFailed(platform::purchasing::InitializationFailureReason reason,
                            const std::string& message) override;
    platform::purchasing::PurchaseProcessingResult ProcessPurchase(const Product& product) override;
    void OnPurchaseFailed(const Product& product, platform::purchasing::PurchaseFailureReason reason,
                          const std::string& description) override;

    // The contract.
    void PurchaseCurrencyItem(std::string itemUid, int multiplier, float price) override;
    void PurchaseShopItem(std::string title, std::string itemUid, int amount, float price) override;
    void PurchaseShopItemWithKWLT(std::string itemUid, int amount) override;
    void PurchaseShopItemWithCurrency(std::string title, std::string itemUid, int amount,
                                      float price) override;
    void ReviveAlienPayment(std::string alienUid, float price, int multiplier) override;
    void BuyIncubatorSlotPayment(float price) override;
    void BoostEggHatchTimePayment(std::string eggUid, float price, int multiplier) override;
    void BuySeasonPassPayment(float price) override;
    void BoostEggChancePayment(std::string eggUid, GlobalConstants::Alien alien, int chanceStepIncrease,
                               float price) override;
    void PurchaseLuckyWheelSpin(std::function<void(const std::string&)> onSuccess) override;
    void ResetTransactionState() override {}
    void ClearUserAddress() override {}
    PriceTask<PriceResponse> GetLuckyWheelPrice(OnResult<PriceResponse> onSuccess = nullptr,
                                                OnError onError = nullptr) override;
    PriceTask<PriceResponse> GetLootboxPrice(const ShopItem& shopItem,
                                             OnResult<PriceResponse> onSuccess = nullptr,
                                             OnError onError = nullptr) override;

    platform::purchasing::IStoreController* CoinPackStore() const override { return StoreController(); }

protected:
    using ServerTransactionPlatform::ServerTransactionPlatform;

    // The store initialisation (started by Create, not awaited): the services core, then the
    // five consumables with this platform as listener. A fault ends it; the store stays none.
    engine::Task<void> Init();

    // Confirms a delivered purchase with the game server and ends it (see the top of the file)
    // through SendReceipt or OnReceiptUnreadable.
    virtual engine::Task<void> ConfirmWithServer(Product product) = 0;
    // Sends a readable receipt with `send` (given the reply's success and error handlers) and ends
    // the purchase by the reply.
    using ReceiptSender = std::function<engine::Task<void>(std::function<void()> onSuccess, OnError onError)>;
    engine::Task<void> SendReceipt(Product product, ReceiptSender send);
    void OnReceiptUnreadable(const Product& product);

private:
    struct OpenPurchase {
        Product Purchase;
        bool Confirming = false;
        // The player waits on this confirmation (a tap), so a failure is shown.
        bool Awaited = false;
    };
    // Starts the confirmation of an open purchase unless one runs or nobody is signed in.
    void Confirm(const std::string& transactionId, bool awaited);
    void OnReceiptConfirmed(const Product& product);
    void OnReceiptRefused(const Product& product, const std::string& reason);
    void OnReceiptKept(const Product& product, const std::string& message);
    // Takes the purchase out of the open ones; whether the player waited on it.
    bool EndConfirmation(const Product& product, bool finished);
    static bool SignedIn();

    // Remembers the type and gives its wire text.
    std::string GetTransactionTXType(TransactionType type);

    TransactionType _transactionType = TransactionType::TX_TYPE_ALIEN_REVIVE;
    std::shared_ptr<platform::purchasing::IStoreController> _storeController;
    std::map<std::string, OpenPurchase> _openPurchases;
    // Products the player tapped whose purchase the store has not delivered yet.
    std::set<std::string> _awaitedProducts;
    // The end of every after-login refresh (the device details are set last).
    engine::Subscription _afterLogin;
};

}  // namespace vxc
