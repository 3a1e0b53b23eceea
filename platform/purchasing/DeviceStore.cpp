/*
 * Plays the store by running each request as a step on the main-thread queue: Initialize and
 * InitiatePurchase note what was asked, and the queued step later decides the outcome and calls
 * the listener. A paid purchase goes from receipt to ledger to file before Deliver offers it, and
 * leaves the ledger only through a Complete answer or ConfirmPendingPurchase. Queued steps hold
 * the store weakly, so it must be owned by a shared_ptr. Purchases are refused until an
 * initialisation has succeeded.
 */
#include "platform/purchasing/DeviceStore.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "engine/AtomicFile.h"
#include "engine/DeviceClock.h"
#include "engine/Log.h"
#include "engine/MainThreadQueue.h"

namespace vxc::platform::purchasing {

namespace {
using Json = nlohmann::ordered_json;
constexpr char LOG_PREFIX[] = "[DeviceStore] ";
}  // namespace

std::vector<CatalogueEntry> CoinPackCatalogue() {
    return {
        {"currency_pack_60", "60 Coins (vxc)", 0.99},      {"currency_pack_260", "260 Coins (vxc)", 3.99},
        {"currency_pack_1110", "1110 Coins (vxc)", 14.99}, {"currency_pack_2220", "2220 Coins (vxc)", 29.99},
        {"currency_pack_5440", "5440 Coins (vxc)", 69.99},
    };
}

// An empty key throws from _receipts before the ledger is read. Nothing may be posted from here,
// as weak_from_this() is still empty during construction.
DeviceStore::DeviceStore(DeviceStoreOptions options)
    : _options(std::move(options)), _receipts(_options.SigningKey) {
    LoadLedger();
}

const Product* DeviceStore::FindProduct(std::string_view id) const {
    for (const Product& product : _products)
        if (product.Definition.Id == id) return &product;
    return nullptr;
}

// An id that the catalogue lacks still gives a product, with empty metadata, so failures and old
// ledger entries can be reported for it. If two entries share an id, the later one wins.
Product DeviceStore::MakeProduct(const std::string& id) const {
    Product product;
    product.Definition.Id = id;
    for (const CatalogueEntry& entry : _options.Catalogue) {
        if (entry.Id != id) continue;
        product.Metadata.LocalizedTitle = entry.LocalizedTitle;
        product.Metadata.LocalizedPrice = entry.Price;
        product.Metadata.IsoCurrencyCode = entry.IsoCurrencyCode;
        char price[32];
        // A price of 0.99 in USD becomes "0.99 USD".
        std::snprintf(price, sizeof price, "%.2f", entry.Price);
        product.Metadata.LocalizedPriceString = std::string(price) + " " + entry.IsoCurrencyCode;
    }
    return product;
}

// Works on a copy, so the receipt never enters _products. A ledger product that is not among the
// initialised ones is made from the catalogue.
Product DeviceStore::WithReceipt(const LedgerEntry& entry) const {
    const Product* known = FindProduct(entry.ProductId);
    Product product = known ? *known : MakeProduct(entry.ProductId);
    product.Receipt = entry.Receipt;
    product.TransactionId = entry.TransactionId;
    return product;
}

void DeviceStore::Post(void (DeviceStore::*step)(std::string), std::string argument) {
    engine::MainThreadQueue::Instance().Post(
        [weak = weak_from_this(), step, argument = std::move(argument)]() mutable {
            if (auto self = weak.lock()) ((*self).*step)(std::move(argument));
        });
}

void DeviceStore::Initialize(std::weak_ptr<IStoreListener> listener, const ConfigurationBuilder& builder) {
    ++_initializeCount;
    _listener = std::move(listener);
    std::vector<std::string> ids;
    for (const ProductDefinition& definition : builder.Products()) ids.push_back(definition.Id);
    auto failure = std::move(_initFailure);
    // A moved-from optional still holds a value; without the reset the scripted failure would hit
    // later initialisations too.
    _initFailure.reset();
    // The failure is taken at the call but the listener is read at the drain: after two calls in a
    // row, both outcomes go to the second listener.
    engine::MainThreadQueue::Instance().Post([weak = weak_from_this(), ids, failure]() {
        auto self = weak.lock();
        if (!self) return;
        auto listener = self->_listener.lock();
        if (!listener) return;
        if (failure) {
            listener->OnInitializeFailed(failure->first, failure->second);
            return;
        }
        std::vector<Product> products;
        for (const std::string& id : ids) {
            bool sold = std::any_of(self->_options.Catalogue.begin(), self->_options.Catalogue.end(),
                                    [&](const CatalogueEntry& entry) { return entry.Id == id; });
            if (sold) products.push_back(self->MakeProduct(id));
        }
        if (products.empty()) {
            listener->OnInitializeFailed(InitializationFailureReason::NoProductsAvailable,
                                         MESSAGE_NO_PRODUCTS);
            return;
        }
        // Products and flag are set before OnInitialized, so the listener can use the controller
        // from inside it.
        self->_products = std::move(products);
        self->_initialized = true;
        listener->OnInitialized(self);
        self->DeliverUnfinished();
    });
}

// Queues one step per purchase instead of calling Deliver, whose erase would break this loop over
// _ledger.
void DeviceStore::DeliverUnfinished() {
    for (const LedgerEntry& entry : _ledger)
        if (!entry.Deferred) Post(&DeviceStore::Deliver, entry.TransactionId);
}

// The checks run in the queued step, so each request sees the ledger the one before it left. Of
// two requests for one product, the second gets ExistingPurchasePending if the listener answered
// the first with Pending.
void DeviceStore::InitiatePurchase(const std::string& productId) {
    _initiated.push_back(productId);
    engine::MainThreadQueue::Instance().Post([weak = weak_from_this(), productId] {
        auto self = weak.lock();
        if (!self) return;
        if (!self->_initialized)
            return self->ReportFailure(productId, PurchaseFailureReason::PurchasingUnavailable,
                                       MESSAGE_NOT_INITIALIZED);
        if (!self->FindProduct(productId))
            return self->ReportFailure(productId, PurchaseFailureReason::ProductUnavailable,
                                       MESSAGE_UNKNOWN_PRODUCT);
        bool open = std::any_of(self->_ledger.begin(), self->_ledger.end(),
                                [&](const LedgerEntry& entry) { return entry.ProductId == productId; });
        if (open)
            return self->ReportFailure(productId, PurchaseFailureReason::ExistingPurchasePending,
                                       MESSAGE_ALREADY_PENDING);

        // The script is read after the checks, so a refused request uses up no scripted outcome.
        ScriptedPurchase scripted;
        if (!self->_script.empty()) {
            scripted = self->_script.front();
            self->_script.pop_front();
        }
        switch (scripted.Outcome) {
            case PurchaseOutcome::Cancel:
                return self->ReportFailure(productId, PurchaseFailureReason::UserCancelled,
                                           MESSAGE_CANCELLED);
            case PurchaseOutcome::Failure:
                return self->ReportFailure(productId, scripted.Reason, MESSAGE_DECLINED);
            case PurchaseOutcome::Success:
            case PurchaseOutcome::Pending:
                break;
        }
        const auto now = std::chrono::duration_cast<std::chrono::milliseconds>(
                             engine::DeviceClock::UtcNow().time_since_epoch())
                             .count();
        BuiltReceipt built =
            self->_receipts.Build(self->_options.Kind, productId,
                                  ReceiptBuilder::NewOrderId(self->_options.Kind), now, scripted.Defect);
        const bool deferred = scripted.Outcome == PurchaseOutcome::Pending;
        self->_ledger.push_back(
            LedgerEntry{productId, built.TransactionId, std::move(built.Envelope), deferred});
        // Saved before delivery: if the app ends in between, a store on the same ledger file still
        // delivers the purchase.
        self->SaveLedger();
        if (!deferred) self->Deliver(self->_ledger.back().TransactionId);
    });
}

// Looks the purchase up by id when it runs, so one confirmed since the step was queued is skipped.
// The id is taken by value because the erase below destroys the entry it may come from.
void DeviceStore::Deliver(std::string transactionId) {
    LedgerEntry* entry = Find(transactionId);
    if (entry == nullptr || entry->Deferred) return;
    auto listener = _listener.lock();
    if (!listener) return;  // stays unfinished: delivered again at the next initialisation
    const Product product = WithReceipt(*entry);
    if (listener->ProcessPurchase(product) == PurchaseProcessingResult::Complete) {
        // The listener may have confirmed the purchase inside ProcessPurchase, which leaves entry
        // dangling; erasing by id then simply finds nothing.
        std::erase_if(_ledger, [&](const LedgerEntry& e) { return e.TransactionId == transactionId; });
        SaveLedger();
    }
}

void DeviceStore::ReportFailure(std::string productId, PurchaseFailureReason reason,
                                std::string description) {
    auto listener = _listener.lock();
    if (!listener) return;
    const Product* known = FindProduct(productId);
    listener->OnPurchaseFailed(known ? *known : MakeProduct(productId), reason, description);
}

// An unknown id, a second confirmation or a deferred payment changes nothing and is not recorded
// in _confirmed.
void DeviceStore::ConfirmPendingPurchase(const Product& product) {
    LedgerEntry* entry = Find(product.TransactionId);
    if (entry == nullptr || entry->Deferred) return;
    _confirmed.push_back(product.TransactionId);
    std::erase_if(_ledger, [&](const LedgerEntry& e) { return e.TransactionId == product.TransactionId; });
    SaveLedger();
}

void DeviceStore::FailNextInitialization(InitializationFailureReason reason, std::string message) {
    _initFailure = std::make_pair(reason, std::move(message));
}

void DeviceStore::SettleDeferredPurchases(bool approve) {
    // Copied first, because the flags are cleared or the entries erased before the outcomes are
    // queued.
    std::vector<LedgerEntry> deferred;
    for (LedgerEntry& entry : _ledger)
        if (entry.Deferred) deferred.push_back(entry);
    if (deferred.empty()) return;
    if (approve) {
        for (LedgerEntry& entry : _ledger) entry.Deferred = false;
    } else {
        // Removed before the failure is reported, so a new purchase of the product is not refused
        // as pending.
        std::erase_if(_ledger, [](const LedgerEntry& e) { return e.Deferred; });
    }
    SaveLedger();
    for (const LedgerEntry& entry : deferred) {
        if (approve) {
            Post(&DeviceStore::Deliver, entry.TransactionId);
        } else {
            engine::MainThreadQueue::Instance().Post([weak = weak_from_this(), id = entry.ProductId] {
                if (auto self = weak.lock())
                    self->ReportFailure(id, PurchaseFailureReason::PaymentDeclined, MESSAGE_DECLINED);
            });
        }
    }
}

// The pointer holds only until _ledger next grows or shrinks.
LedgerEntry* DeviceStore::Find(const std::string& transactionId) {
    for (LedgerEntry& entry : _ledger)
        if (entry.TransactionId == transactionId) return &entry;
    return nullptr;
}

void DeviceStore::LoadLedger() {
    if (_options.LedgerPath.empty()) return;
    auto text = engine::ReadWholeFile(_options.LedgerPath);
    if (!text) return;
    // With exceptions off, bad text gives a discarded value, which is_object() rejects. contains()
    // must come before json["purchases"], which would insert a missing key.
    Json json = Json::parse(*text, nullptr, false);
    if (!json.is_object() || !json.contains("purchases") || !json["purchases"].is_array()) {
        engine::Debug::LogWarning(std::string(LOG_PREFIX) + "the ledger " + _options.LedgerPath.string() +
                                  " cannot be read; it counts as empty");
        return;
    }
    for (const Json& item : json["purchases"]) {
        if (!item.is_object()) continue;
        LedgerEntry entry{item.value("productId", ""), item.value("transactionId", ""),
                          item.value("receipt", ""), item.value("deferred", false)};
        // An entry without either id is dropped, and the next save removes it from the file as
        // well.
        if (!entry.ProductId.empty() && !entry.TransactionId.empty()) _ledger.push_back(std::move(entry));
    }
}

// Rewrites the whole ledger. A failed write is only logged: the entries stay in memory and the
// next change writes them again.
void DeviceStore::SaveLedger() const {
    if (_options.LedgerPath.empty()) return;
    Json purchases = Json::array();
    for (const LedgerEntry& entry : _ledger)
        purchases.push_back(Json{{"productId", entry.ProductId},
                                 {"transactionId", entry.TransactionId},
                                 {"receipt", entry.Receipt},
                                 {"deferred", entry.Deferred}});
    std::string error;
    if (!engine::WriteFileAtomically(_options.LedgerPath, Json{{"purchases", purchases}}.dump(), &error))
        engine::Debug::LogError(std::string(LOG_PREFIX) + "the ledger cannot be written: " + error);
}

}  // namespace vxc::platform::purchasing
