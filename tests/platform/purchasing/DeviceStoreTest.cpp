// The device app store stand-in: signed receipts in both stores' envelopes, scripted outcomes
// reported after the call, deferred payments, and the ledger of unfinished purchases that a new
// store on the same file delivers again.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "platform/crypto/Base64.h"
#include "platform/crypto/Hex.h"
#include "platform/crypto/Hmac.h"
#include "platform/purchasing/DeviceStore.h"
#include "platform/purchasing/Purchasing.h"
#include "tests/support/EngineFixture.h"

namespace vxc::platform::purchasing {
namespace {

using Json = nlohmann::json;
// Shared by MakeStore, which signs with it, and Verify, which checks with it by default; the two
// have to agree.
constexpr char KEY[] = "device-store-tests-key";

// A listener that answers every purchase as told and records what it heard.
class Listener : public IStoreListener {
public:
    void OnInitialized(const std::shared_ptr<IStoreController>& c) override {
        // Kept because purchases are started and confirmed through the controller. It stays null
        // until initialisation succeeds.
        controller = c;
        heard.push_back("initialised");
    }
    void OnInitializeFailed(InitializationFailureReason reason, const std::string&) override {
        heard.push_back(std::string("init failed ") + ToString(reason));
    }
    // The return value decides what happens to the purchase: Pending leaves it unfinished in the
    // ledger until it is confirmed, Complete finishes it at once.
    PurchaseProcessingResult ProcessPurchase(const Product& product) override {
        heard.push_back("purchase " + product.Definition.Id);
        delivered.push_back(product);
        return answer;
    }
    void OnPurchaseFailed(const Product& product, PurchaseFailureReason reason, const std::string&) override {
        heard.push_back("failed " + product.Definition.Id + " " + ToString(reason));
    }

    // Read at the moment of delivery, so a test has to set it before running the frame that
    // delivers the purchase.
    PurchaseProcessingResult answer = PurchaseProcessingResult::Pending;
    std::shared_ptr<IStoreController> controller;
    // One line per callback in order of arrival, which lets a test compare a whole sequence,
    // including that nothing else was reported.
    std::vector<std::string> heard;
    // Copies of the products as delivered, so receipts and transaction ids can still be examined
    // after later purchases.
    std::vector<Product> delivered;
};

// The signed token's payload when its signature holds for the key; none otherwise.
std::optional<Json> Verify(const std::string& token, const std::string& key = KEY) {
    // A token is the base64url payload, a dot and the signature in hex. Without a dot there is
    // nothing to check.
    auto dot = token.find('.');
    if (dot == std::string::npos) return std::nullopt;
    auto payload = crypto::Base64UrlDecode(token.substr(0, dot));
    if (!payload) return std::nullopt;
    std::string text(payload->begin(), payload->end());
    // The signature covers the decoded text and not its base64url form, so decoding has to come
    // first.
    auto mac = crypto::HmacSha256(crypto::AsBytes(key), crypto::AsBytes(text));
    if (crypto::ToHex(crypto::ByteView(mac.data(), mac.size())) != token.substr(dot + 1)) return std::nullopt;
    // Parsed after the signature has matched, so a forged payload is turned away before its
    // content is interpreted.
    return Json::parse(text);
}

class DeviceStoreTest : public testing::EngineFixture {
protected:
    DeviceStoreTest() {
        // A folder of its own: tests of other processes run beside this one.
        std::string pattern = (std::filesystem::temp_directory_path() / "vxc-ledger-XXXXXX").string();
        // Replaces the X's inside the string itself and creates the folder, which is why it needs
        // the writable data() and why the name is taken from pattern afterwards.
        if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
        _folder = pattern;
        // Just a path at this point. No file exists yet, so the first store of a test starts with
        // an empty ledger.
        _ledger = _folder / "ledger.json";
    }
    void TearDown() override {
        // The store is registered globally and would otherwise carry over into the next test, one
        // of which relies on there being none.
        Purchasing::SetDeviceStore(nullptr);
        EngineFixture::TearDown();
        std::filesystem::remove_all(_folder);
    }

    // Creates a store on the test's ledger and registers it in place of the one before. A second
    // call within a test therefore acts as an app restart: new object, same file. Call it before
    // Start, which initialises against whatever store is registered.
    std::shared_ptr<DeviceStore> MakeStore(StoreKind kind = StoreKind::GooglePlay) {
        DeviceStoreOptions options;
        options.Kind = kind;
        options.SigningKey = KEY;
        options.LedgerPath = _ledger;
        auto store = std::make_shared<DeviceStore>(options);
        Purchasing::SetDeviceStore(store);
        return store;
    }
    // Registers the products and runs initialisation to its end, whether it succeeds or fails. The
    // returned listener has already heard the outcome, and also any purchase left over in the
    // ledger.
    std::shared_ptr<Listener> Start(const std::vector<std::string>& ids = {"currency_pack_60",
                                                                           "currency_pack_260"}) {
        auto listener = std::make_shared<Listener>();
        auto builder = ConfigurationBuilder::Instance(StandardPurchasingModule{});
        for (const auto& id : ids) builder.AddProduct(id, ProductType::Consumable);
        Purchasing::Initialize(listener, builder);
        // Results arrive on later frames and not inside Initialize, so without these the listener
        // would still be empty.
        engine().RunFrames(2);
        return listener;
    }

    std::filesystem::path _folder;
    std::filesystem::path _ledger;
};

// Follows one purchase from the product's metadata to the signed token inside its receipt.
TEST_F(DeviceStoreTest, GooglePlayReceiptsCarryATokenSignedForTheProduct) {
    auto store = MakeStore();
    auto listener = Start();
    ASSERT_EQ(listener->heard, (std::vector<std::string>{"initialised"}));
    const Product* product = listener->controller->FindProduct("currency_pack_60");
    ASSERT_NE(product, nullptr);
    EXPECT_EQ(product->Metadata.LocalizedTitle, "60 Coins (vxc)");
    EXPECT_EQ(product->Metadata.IsoCurrencyCode, "USD");
    EXPECT_DOUBLE_EQ(product->Metadata.LocalizedPrice, 0.99);

    listener->controller->InitiatePurchase("currency_pack_60");
    EXPECT_EQ(listener->heard.size(), 1u) << "nothing is reported inside the call";
    // Delivers the result that was held back during the call.
    engine().RunFrame();
    ASSERT_EQ(listener->delivered.size(), 1u);
    const Product& bought = listener->delivered[0];
    const Json envelope = Json::parse(bought.Receipt);
    EXPECT_EQ(envelope["Store"], "GooglePlay");
    // The receipt is JSON within JSON: Payload is a string to be parsed again, and its "json"
    // entry is another. The purchase token sits in the innermost one.
    const Json payload = Json::parse(envelope["Payload"].get<std::string>());
    const Json data = Json::parse(payload["json"].get<std::string>());
    EXPECT_EQ(data["productId"], "currency_pack_60");
    EXPECT_EQ(data["orderId"], bought.TransactionId);
    auto signedPayload = Verify(data["purchaseToken"]);
    ASSERT_TRUE(signedPayload);
    // The signed part repeats product and order, so the token is bound to this purchase and not
    // merely to the key.
    EXPECT_EQ(*signedPayload, (Json{{"productId", "currency_pack_60"}, {"orderId", bought.TransactionId}}));
    // Shows that Verify can fail, which gives the successful check above its meaning.
    EXPECT_FALSE(Verify(data["purchaseToken"], "another key"));
}

// This envelope is flatter: Payload is the token itself, with no nested JSON around it, and the
// transaction id stands beside it.
TEST_F(DeviceStoreTest, AppStoreReceiptDataIsTheSignedToken) {
    auto store = MakeStore(StoreKind::AppStore);
    auto listener = Start();
    listener->controller->InitiatePurchase("currency_pack_260");
    engine().RunFrame();
    ASSERT_EQ(listener->delivered.size(), 1u);
    const Json envelope = Json::parse(listener->delivered[0].Receipt);
    EXPECT_EQ(envelope["Store"], "AppleAppStore");
    EXPECT_EQ(envelope["TransactionID"], listener->delivered[0].TransactionId);
    auto signedPayload = Verify(envelope["Payload"]);
    ASSERT_TRUE(signedPayload);
    EXPECT_EQ((*signedPayload)["productId"], "currency_pack_260");
}

// Each defect has to break exactly the layer it is named for and leave the layers around it
// readable; otherwise a test using it would fail for another reason than intended.
TEST_F(DeviceStoreTest, MalformedReceiptsAreMalformedWhereTheyClaim) {
    ReceiptBuilder builder(KEY);
    auto google = [&](ReceiptDefect defect) {
        return builder.GooglePlay("currency_pack_60", "GPA.1", 5, defect).Envelope;
    };
    // With exceptions turned off, the parser marks bad input as discarded instead of throwing, so
    // the result can be checked directly.
    EXPECT_TRUE(Json::parse(google(ReceiptDefect::EnvelopeNotJson), nullptr, false).is_discarded());
    EXPECT_FALSE(Json::parse(google(ReceiptDefect::NoPayload)).contains("Payload"));
    EXPECT_TRUE(Json::parse(Json::parse(google(ReceiptDefect::PayloadNotJson))["Payload"].get<std::string>(),
                            nullptr, false)
                    .is_discarded());
    const Json payload =
        Json::parse(Json::parse(google(ReceiptDefect::NoPurchaseToken))["Payload"].get<std::string>());
    EXPECT_FALSE(Json::parse(payload["json"].get<std::string>()).contains("purchaseToken"));
    const Json forged = Json::parse(
        Json::parse(Json::parse(google(ReceiptDefect::ForgedSignature))["Payload"].get<std::string>())["json"]
            .get<std::string>());
    // The token is present and the JSON around it parses; the signature alone does not match.
    EXPECT_FALSE(Verify(forged["purchaseToken"]));
    const Json other = Json::parse(
        Json::parse(Json::parse(google(ReceiptDefect::OtherProductId))["Payload"].get<std::string>())["json"]
            .get<std::string>());
    EXPECT_NE(other["productId"], "currency_pack_60");
    // The claim outside the token names another product, while the validly signed payload still
    // names the real one. The mismatch is visible only when the two are compared.
    EXPECT_EQ((*Verify(other["purchaseToken"]))["productId"], "currency_pack_60");
    EXPECT_EQ(
        Json::parse(
            builder.AppStore("currency_pack_60", "42", ReceiptDefect::EmptyReceiptData).Envelope)["Payload"],
        "");
    // An empty signing key is refused when the builder is constructed, before any receipt can be
    // made.
    EXPECT_THROW(ReceiptBuilder(""), std::invalid_argument);
    // Two calls in a row must differ, since the order id identifies a purchase.
    EXPECT_NE(ReceiptBuilder::NewOrderId(StoreKind::GooglePlay),
              ReceiptBuilder::NewOrderId(StoreKind::GooglePlay));
}

// Scripts are used up in the order given, one per purchase. The third purchase has none left and
// fails because the store does not offer that product.
TEST_F(DeviceStoreTest, ScriptedOutcomesReachTheListener) {
    auto store = MakeStore();
    auto listener = Start();
    store->ScriptNextPurchase({PurchaseOutcome::Cancel});
    store->ScriptNextPurchase(
        {PurchaseOutcome::Failure, ReceiptDefect::None, PurchaseFailureReason::PaymentDeclined});
    // All three are started before a single frame runs, which also shows that several results can
    // be waiting and are reported in the order of the calls.
    listener->controller->InitiatePurchase("currency_pack_60");
    listener->controller->InitiatePurchase("currency_pack_60");
    listener->controller->InitiatePurchase("currency_pack_9999");
    engine().RunFrame();
    EXPECT_EQ(listener->heard,
              (std::vector<std::string>{"initialised", "failed currency_pack_60 UserCancelled",
                                        "failed currency_pack_60 PaymentDeclined",
                                        "failed currency_pack_9999 ProductUnavailable"}));

    // Deferred: nothing until settled; a product with an open purchase cannot be bought again.
    listener->heard.clear();
    // The payment stays open after the frame, so the one message heard below belongs to the second
    // attempt and not to this purchase.
    store->ScriptNextPurchase({PurchaseOutcome::Pending});
    listener->controller->InitiatePurchase("currency_pack_60");
    engine().RunFrame();
    listener->controller->InitiatePurchase("currency_pack_60");
    engine().RunFrame();
    EXPECT_EQ(listener->heard, (std::vector<std::string>{"failed currency_pack_60 ExistingPurchasePending"}));
    // True approves the open payments and they arrive as ordinary purchases on the next frame;
    // false, used further down, reports them as PaymentDeclined.
    store->SettleDeferredPurchases(true);
    engine().RunFrame();
    EXPECT_EQ(listener->heard.back(), "purchase currency_pack_60");

    store->ScriptNextPurchase({PurchaseOutcome::Pending});
    listener->controller->InitiatePurchase("currency_pack_260");
    engine().RunFrame();
    store->SettleDeferredPurchases(false);
    engine().RunFrame();
    EXPECT_EQ(listener->heard.back(), "failed currency_pack_260 PaymentDeclined");
}

// Buys two packs with different answers, so that one is left open and one is done, and then
// replaces the store to see which of them comes back.
TEST_F(DeviceStoreTest, UnfinishedPurchasesSurviveARestartUntilConfirmed) {
    auto store = MakeStore();
    auto listener = Start();
    listener->controller->InitiatePurchase("currency_pack_60");  // answered Pending
    engine().RunFrame();
    // Changed after the first delivery and before the second, so it affects the second pack alone.
    listener->answer = PurchaseProcessingResult::Complete;
    listener->controller->InitiatePurchase("currency_pack_260");  // answered Complete
    engine().RunFrame();
    ASSERT_EQ(store->UnfinishedPurchases().size(), 1u);
    // Taken as a copy because the store it comes from is about to be replaced.
    const std::string transactionId = store->UnfinishedPurchases()[0].TransactionId;

    // A new store on the same ledger delivers it again after initialisation, to the new listener.
    listener.reset();
    store = MakeStore();
    EXPECT_EQ(store->UnfinishedPurchases().size(), 1u);
    listener = Start();
    ASSERT_EQ(listener->heard, (std::vector<std::string>{"initialised", "purchase currency_pack_60"}));
    // The repeated delivery has the same transaction id, so a receiver can recognise it as the
    // same purchase and not count it twice.
    EXPECT_EQ(listener->delivered[0].TransactionId, transactionId);
    // The receipt restored from the ledger still holds a valid token after passing through the
    // file.
    ASSERT_TRUE(Verify(Json::parse(
        Json::parse(Json::parse(listener->delivered[0].Receipt)["Payload"].get<std::string>())["json"]
            .get<std::string>())["purchaseToken"]));

    listener->controller->ConfirmPendingPurchase(listener->delivered[0]);
    listener->controller->ConfirmPendingPurchase(listener->delivered[0]);  // once is enough
    // A single entry although it was confirmed twice: the second confirmation has no further
    // effect.
    EXPECT_EQ(store->ConfirmedPurchases(), (std::vector<std::string>{transactionId}));
    // Opening the ledger once more shows that the confirmation reached the file and not just the
    // store in memory.
    store = MakeStore();
    EXPECT_TRUE(store->UnfinishedPurchases().empty());
}

// Walks through the reasons for a failed start in turn. The first Start has no store at all, which
// works because TearDown unregisters the store of the test before.
TEST_F(DeviceStoreTest, WithoutAStoreOrProductsInitialisationFails) {
    auto listener = Start();
    EXPECT_EQ(listener->heard, (std::vector<std::string>{"init failed PurchasingUnavailable"}));

    auto store = MakeStore();
    // A store is present now, but it does not know the one product asked for, so nothing is left
    // to sell.
    listener = Start({"something_else"});
    EXPECT_EQ(listener->heard, (std::vector<std::string>{"init failed NoProductsAvailable"}));
    // Applies to one initialisation: the next Start reports AppNotKnown and the one after it
    // succeeds with the same store.
    store->FailNextInitialization(InitializationFailureReason::AppNotKnown, "unknown app");
    listener = Start();
    EXPECT_EQ(listener->heard, (std::vector<std::string>{"init failed AppNotKnown"}));
    listener = Start();
    EXPECT_EQ(listener->heard, (std::vector<std::string>{"initialised"}));
}

TEST_F(DeviceStoreTest, AnUnreadableLedgerIsLoggedAndCountsAsEmpty) {
    // The temporary stream is closed at the end of this statement, so the text is on disk before
    // the store opens the file.
    std::ofstream(_ledger) << "{ not json";
    // Has to exist before the store is made, or a message logged while the ledger is loaded would
    // be missed.
    engine::LogCapture log;
    auto store = MakeStore();
    EXPECT_TRUE(store->UnfinishedPurchases().empty());
    EXPECT_NE(log.Text().find("cannot be read"), std::string::npos) << log.Text();
}

}  // namespace
}  // namespace vxc::platform::purchasing
