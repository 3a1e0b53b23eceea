#pragma once
// DeviceStore: the device's app store as a scripted stand-in (Google Play or the App Store).
//
// - Catalogue: the products it sells with their localized metadata (the five coin packs by
//   default). Initialisation offers the configured products that the catalogue has, in the
//   configuration's order; none of them gives NoProductsAvailable.
// - Purchases: each InitiatePurchase takes the next scripted outcome (Success when none is
//   scripted): Success delivers the purchase with a signed receipt (ProcessPurchase), Cancel and
//   Failure report OnPurchaseFailed, Pending is a deferred payment that reports nothing until
//   SettleDeferredPurchases. Outcomes reach the listener at the next drain of the engine's
//   main-thread queue, never inside the call. A product with an unfinished purchase cannot be
//   bought again (ExistingPurchasePending), as with consumables that were not confirmed.
// - Ledger: every purchase that was paid and not yet finished (the listener answered Pending and
//   has not confirmed it, or no listener heard it) and every deferred payment. It is written to
//   the ledger file at each change (atomically, user-only), read back by a new store on the same
//   file, and its paid purchases are delivered again after every initialisation, as a store does
//   after a restart. A ledger file that cannot be read is logged and counts as empty.
// - The signing key comes from the settings; receipts and tokens are never logged.
// Main thread only.

#include <deque>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/purchasing/ConfigurationBuilder.h"
#include "platform/purchasing/FailureReasons.h"
#include "platform/purchasing/ReceiptBuilder.h"
#include "platform/purchasing/StoreController.h"
#include "platform/purchasing/StoreListener.h"

namespace vxc::platform::purchasing {

struct CatalogueEntry {
    std::string Id;
    std::string LocalizedTitle;
    double Price = 0;
    std::string IsoCurrencyCode = "USD";
};

// The five coin packs, as the store lists them.
std::vector<CatalogueEntry> CoinPackCatalogue();

struct DeviceStoreOptions {
    StoreKind Kind = StoreKind::GooglePlay;
    // The receipt signing key (a setting; required).
    std::string SigningKey;
    // Empty: the ledger lives in memory only.
    std::filesystem::path LedgerPath;
    std::vector<CatalogueEntry> Catalogue = CoinPackCatalogue();
};

enum class PurchaseOutcome { Success, Cancel, Failure, Pending };

struct ScriptedPurchase {
    PurchaseOutcome Outcome = PurchaseOutcome::Success;
    ReceiptDefect Defect = ReceiptDefect::None;
    // For Failure.
    PurchaseFailureReason Reason = PurchaseFailureReason::PaymentDeclined;
};

struct LedgerEntry {
    std::string ProductId;
    std::string TransactionId;
    std::string Receipt;
    bool Deferred = false;
};

class DeviceStore : public IStoreController, public std::enable_shared_from_this<DeviceStore> {
public:
    static constexpr char MESSAGE_CANCELLED[] = "The purchase was cancelled";
    static constexpr char MESSAGE_DECLINED[] = "The payment was declined";
    static constexpr char MESSAGE_NOT_INITIALIZED[] = "The store is not initialised";
    static constexpr char MESSAGE_UNKNOWN_PRODUCT[] = "The store does not sell this product";
    static constexpr char MESSAGE_ALREADY_PENDING[] = "A purchase of this product is not finished yet";
    static constexpr char MESSAGE_NO_PRODUCTS[] = "None of the configured products is for sale";

    // Throws std::invalid_argument when the signing key is empty.
    explicit DeviceStore(DeviceStoreOptions options);

    StoreKind Kind() const { return _options.Kind; }

    // Framework side (Purchasing::Initialize).
    void Initialize(std::weak_ptr<IStoreListener> listener, const ConfigurationBuilder& builder);

    // IStoreController.
    const std::vector<Product>& Products() const override { return _products; }
    const Product* FindProduct(std::string_view id) const override;
    void InitiatePurchase(const std::string& productId) override;
    void ConfirmPendingPurchase(const Product& product) override;

    // Script.
    void ScriptNextPurchase(ScriptedPurchase purchase) { _script.push_back(purchase); }
    void FailNextInitialization(InitializationFailureReason reason, std::string message);
    // Approves (delivers) or declines (OnPurchaseFailed) the deferred payments.
    void SettleDeferredPurchases(bool approve);

    // Readings.
    std::vector<LedgerEntry> UnfinishedPurchases() const { return _ledger; }
    const std::vector<std::string>& InitiatedPurchases() const { return _initiated; }
    // Transaction ids in the order they were confirmed.
    const std::vector<std::string>& ConfirmedPurchases() const { return _confirmed; }
    int InitializeCount() const { return _initializeCount; }
    bool IsInitialized() const { return _initialized; }

private:
    Product MakeProduct(const std::string& id) const;
    Product WithReceipt(const LedgerEntry& entry) const;
    void Post(void (DeviceStore::*step)(std::string), std::string argument);
    void Deliver(std::string transactionId);
    void ReportFailure(std::string productId, PurchaseFailureReason reason, std::string description);
    void DeliverUnfinished();
    LedgerEntry* Find(const std::string& transactionId);
    void LoadLedger();
    void SaveLedger() const;

    DeviceStoreOptions _options;
    ReceiptBuilder _receipts;
    std::weak_ptr<IStoreListener> _listener;
    std::vector<Product> _products;
    bool _initialized = false;
    int _initializeCount = 0;
    std::optional<std::pair<InitializationFailureReason, std::string>> _initFailure;
    std::deque<ScriptedPurchase> _script;
    std::vector<LedgerEntry> _ledger;
    std::vector<std::string> _initiated;
    std::vector<std::string> _confirmed;
};

}  // namespace vxc::platform::purchasing
