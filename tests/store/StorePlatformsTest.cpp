// The Android and iOS store platforms against the loopback server: coin packs bought through the
// device store and confirmed by the server before the store finishes them, refused and unreadable
// receipts, a purchase delivered again after a restart, coin payments and price look-ups.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "platform/crypto/Base64.h"
#include "platform/crypto/Hex.h"
#include "platform/crypto/Hmac.h"
#include "store/AndroidTransactionPlatform.h"
#include "store/IOSTransactionPlatform.h"
#include "store/StoreTransactionPlatform.h"
#include "store/TransactionHandlerHelper.h"
#include "store/TransactionTypeConverter.h"
#include "tests/store/StoreFixture.h"

namespace vxc::testing {
namespace {

using platform::purchasing::PurchaseOutcome;
using platform::purchasing::ReceiptDefect;
using platform::purchasing::ScriptedPurchase;
using platform::purchasing::StoreKind;
using Type = GlobalConstants::TransactionType;
using Json = nlohmann::json;

// What the screens hear of a platform, in order.
struct Heard {
    // Kept alive until the subscriptions to their events are gone.
    std::vector<std::shared_ptr<TransactionPlatform>> platforms;
    // Lines such as "end, unfinished 0" and "coins 160", in the order the events were raised, so
    // one comparison checks both the order and the state at each moment.
    std::vector<std::string> events;
    // Declared last so that it is destroyed first, while the platforms are still alive. Assigning
    // an empty Heard works in member order instead and lets go of the platforms first, so the
    // tests do that only while the manager or a local pointer still holds the platform.
    std::vector<engine::Subscription> subscriptions;
};

class StorePlatformsTest : public StoreFixture {
protected:
    // Call InstallStore with the same kind first, because the platform initialises against the
    // device store installed at that time. The wait is bounded and its result is dropped: the
    // returned platform may have no StoreController, which the tests of a missing store or failing
    // services rely on.
    std::shared_ptr<StoreTransactionPlatform> MakePlatform(StoreKind kind) {
        std::shared_ptr<StoreTransactionPlatform> platform;
        if (kind == StoreKind::GooglePlay) {
            platform = AndroidTransactionPlatform::Create(AlienRarityStorage::Load());
        } else {
            platform = IOSTransactionPlatform::Create(AlienRarityStorage::Load());
        }
        // The manager becomes a second owner here. A test that simulates a restart has to clear it
        // as well as its own pointer before the old platform is gone.
        TransactionManager::SetInstance(platform);
        engine().RunUntil([&] { return platform->StoreController() != nullptr; }, 20);
        return platform;
    }

    // Records the platform's two events, with the store's unfinished purchases and the balance.
    void Listen(StoreTransactionPlatform& platform) {
        // This makes _heard an owner too, so the platform's events outlive the subscriptions made
        // to them below.
        _heard.platforms.push_back(platform.shared_from_this());
        _heard.subscriptions.emplace_back(platform.StorePurchaseEndEvent, [this] {
            // The count is read inside the handler, so it shows whether the store had already
            // finished the purchase when the event was raised, not merely some time later.
            _heard.events.push_back("end, unfinished " +
                                    std::to_string(store().UnfinishedPurchases().size()));
        });
        _heard.subscriptions.emplace_back(platform.SuccessfulStoreTransactionEvent, [this] {
            // A record without a coin count is written as -1, which keeps it apart from a real
            // balance of 0.
            _heard.events.push_back("coins " + std::to_string(Coins().value_or(-1)));
        });
    }
    const std::vector<std::string>& Events() const { return _heard.events; }

    // This returns as soon as the count is reached, so a surplus event could still follow. Tests
    // that must rule one out run a few more frames and then compare the whole list. False means
    // the limit passed first.
    bool RunUntilEvents(std::size_t count) {
        return engine().RunUntil([&] { return _heard.events.size() >= count; }, 2000);
    }

    // A token signed as the game server checks it, for that product.
    static bool SignedFor(const std::string& token, const std::string& productId) {
        // A token is the base64url payload, a dot and the hexadecimal HMAC-SHA256 of that payload.
        // Without a dot there is nothing to check.
        auto dot = token.find('.');
        if (dot == std::string::npos) return false;
        auto payload = platform::crypto::Base64UrlDecode(token.substr(0, dot));
        if (!payload) return false;
        std::string text(payload->begin(), payload->end());
        // The MAC is taken over the decoded payload text, not over its base64url form.
        auto mac = platform::crypto::HmacSha256(platform::crypto::AsBytes(SIGNING_KEY),
                                                platform::crypto::AsBytes(text));
        // The payload is parsed only after the MAC matched, because parse throws on text that is
        // not JSON. A payload without a productId reads as an empty string and so does not match a
        // real product.
        return platform::crypto::ToHex(platform::crypto::ByteView(mac.data(), mac.size())) ==
                   token.substr(dot + 1) &&
               Json::parse(text).value("productId", "") == productId;
    }

    Heard _heard;
};

TEST_F(StorePlatformsTest, ACoinPackIsFinishedWithTheStoreOnlyAfterTheServerConfirmedItsReceipt) {
    struct Case {
        std::string name;
        StoreKind kind;
        ReceiptDefect defect;
    };
    // For each store there is one plain receipt and one whose inner data contradicts the purchase.
    // The same expectations hold for both, so the request has to be built from the store's own
    // product and transaction id and not from the contradicting field.
    const std::vector<Case> cases = {
        {"Google Play", StoreKind::GooglePlay, ReceiptDefect::None},
        {"Google Play, purchase data naming another product", StoreKind::GooglePlay,
         ReceiptDefect::OtherProductId},
        {"App Store", StoreKind::AppStore, ReceiptDefect::None},
        {"App Store, envelope with another transaction id", StoreKind::AppStore,
         ReceiptDefect::OtherEnvelopeId},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The ledger goes before the new store is installed, since a store picks up the purchases
        // recorded there. Otherwise the previous case's purchase would still be on record in this
        // one.
        std::filesystem::remove(dataDir() / "store-ledger.json");
        InstallStore(c.kind);
        _heard = {};
        const std::string route = c.kind == StoreKind::GooglePlay ? GOOGLE_PLAY : APP_STORE;
        // The player starts with 100 coins and buys the pack of 260, so both replies name 360.
        server.Script("POST", route, Reply(200, R"({"detail":"Purchase credited","coins":360})"));
        server.Script("GET", USER_DETAILS, Reply(200, R"({"username":"ana","coins":360})"));
        // The server keeps its request log across the cases, so this count marks where the current
        // case begins.
        const std::size_t before = server.RequestCount();

        engine::LogCapture log;
        auto platform = MakePlatform(c.kind);
        ASSERT_NE(platform->StoreController(), nullptr);
        EXPECT_TRUE(platform->SellsCoinPacks());
        Listen(*platform);
        // The script applies to the next purchase, so it must be set before PurchaseCurrencyItem
        // is called.
        store().ScriptNextPurchase({PurchaseOutcome::Success, c.defect});
        platform->PurchaseCurrencyItem("currency_pack_260", 1, 0);
        // The first event ends the purchase and the second reports the refreshed balance, so
        // waiting for two also covers the user-details request.
        ASSERT_TRUE(RunUntilEvents(2)) << ::testing::PrintToString(Events());

        // store -> server confirms -> store finished -> the balance the server names.
        EXPECT_EQ(Events(), (std::vector<std::string>{"end, unfinished 0", "coins 360"}));
        auto requests = server.Requests();
        // Dropping the requests of earlier cases leaves two: the confirmation first, then the
        // balance.
        requests.erase(requests.begin(), requests.begin() + static_cast<long>(before));
        ASSERT_EQ(requests.size(), 2u);
        EXPECT_EQ(requests[0].path, route);
        EXPECT_EQ(requests[1].path, USER_DETAILS);
        ASSERT_EQ(store().ConfirmedPurchases().size(), 1u);
        const Json body = Json::parse(requests[0].body);
        EXPECT_EQ(body["productId"], "currency_pack_260");
        if (c.kind == StoreKind::GooglePlay) {
            EXPECT_TRUE(SignedFor(body["purchaseToken"], "currency_pack_260")) << body.dump();
        } else {
            EXPECT_TRUE(SignedFor(body["receiptData"], "currency_pack_260")) << body.dump();
            // In the envelope case the receipt carries a different id, so equality with the
            // store's confirmed purchase shows which of the two was sent.
            EXPECT_EQ(body["transactionId"], store().ConfirmedPurchases()[0]) << "the framework's id";
        }
        // Google Play sends its token as purchaseToken, the App Store as receiptData. The log is
        // searched for the first 20 characters only, so a shortened receipt would be found too.
        const std::string secret =
            body.contains("purchaseToken") ? body["purchaseToken"] : body["receiptData"];
        EXPECT_EQ(log.Text().find(secret.substr(0, 20)), std::string::npos) << "no receipt in the log";
        EXPECT_TRUE(store().UnfinishedPurchases().empty());
        EXPECT_TRUE(PopupTexts().empty());
        EXPECT_EQ(Coins(), 360);
    }
}

// A receipt the server refuses for good is shown with its reason and finished with the store; a
// confirmation that failed in transit is kept open, and the player reads that it waits (not the
// request core's line).
TEST_F(StorePlatformsTest, ARefusedReceiptIsFinishedAndOneFailedInTransitIsKept) {
    // Each case pairs one server reply with the number of purchases left open, 0 or 1, and the
    // text the player reads.
    struct Case {
        std::string name;
        ScriptedReply reply;
        std::size_t unfinished;
        std::string popup;
    };
    ScriptedReply dropped;
    // The connection closes before any reply, so the client gets no status at all.
    dropped.drop = ScriptedReply::Drop::BeforeReply;
    const std::string kept = StoreTransactionPlatform::ERROR_CONFIRMATION_FAILED;
    // Replies 400 and 422 are final verdicts on the receipt and close the purchase. A 401 is kept
    // open although it is also a 4xx, because it concerns the player's token and not the receipt.
    // Where the body has no detail, the popup falls back to the status, as in "HTTP status 422".
    const std::vector<Case> cases = {
        {"invalid receipt", Reply(400, R"({"detail":"The receipt signature is invalid"})"), 0,
         std::string(StoreTransactionPlatform::ERROR_RECEIPT_REFUSED) + "The receipt signature is invalid"},
        {"refused without a reason", Reply(422, "{}"), 0,
         std::string(StoreTransactionPlatform::ERROR_RECEIPT_REFUSED) + "HTTP status 422"},
        {"server unavailable", Reply(503, R"({"detail":"Try later"})"), 1, kept},
        {"server fault", Reply(500, "oops"), 1, kept},
        {"token refused", Reply(401, R"({"detail":"Invalid token"})"), 1, kept},
        {"no reply", dropped, 1, kept},
    };
    for (StoreKind kind : {StoreKind::GooglePlay, StoreKind::AppStore}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(kind == StoreKind::GooglePlay ? "Google Play, " : "App Store, ") +
                         c.name);
            // As the kept cases leave a purchase in the ledger, a store installed on the old file
            // would hand it to the next case and spoil the counts.
            std::filesystem::remove(dataDir() / "store-ledger.json");
            InstallStore(kind);
            _heard = {};
            const std::string route = kind == StoreKind::GooglePlay ? GOOGLE_PLAY : APP_STORE;
            server.Script("POST", route, c.reply);
            auto platform = MakePlatform(kind);
            Listen(*platform);
            platform->PurchaseCurrencyItem("currency_pack_60", 1, 0);
            ASSERT_TRUE(RunUntilEvents(1));
            // A wrongly started balance refresh would need time to show. These frames give it some
            // before the event list is compared in full.
            engine().RunFrames(5);

            EXPECT_EQ(Events(),
                      (std::vector<std::string>{"end, unfinished " + std::to_string(c.unfinished)}));
            EXPECT_TRUE(RequestsTo(USER_DETAILS).empty()) << "nothing to refresh: nothing was credited";
            EXPECT_EQ(PopupTexts(), (std::vector<std::string>{c.popup}));
            EXPECT_EQ(store().UnfinishedPurchases().size(), c.unfinished);
            // The platform's list of open purchases has to agree with the store's unfinished ones,
            // since a later confirmation works from it.
            EXPECT_EQ(platform->OpenPurchases().size(), c.unfinished);
            EXPECT_EQ(Coins(), 100);
            // The canvas lives on through the loop, so a popup left here would be counted in the
            // next case.
            ClearPopups();
        }
    }
}

// The purchase the store hands back at start, before anyone is signed in: nothing goes out
// without the player's token; the after-login refresh confirms it once; later refreshes and the
// shop find nothing left.
TEST_F(StorePlatformsTest, AnOpenPurchaseWaitsForTheSignInAndIsConfirmedOnceAfterIt) {
    // The first confirmation gets the 503 and the second the 200. The purchase therefore stays
    // open once and can be confirmed after the restart.
    server.ScriptSequence("POST", GOOGLE_PLAY,
                          {Reply(503, "{}"), Reply(200, R"({"detail":"Purchase credited"})")});
    server.Script("GET", USER_DETAILS, Reply(200, R"({"coins":160})"));
    auto platform = MakePlatform(StoreKind::GooglePlay);
    platform->PurchaseCurrencyItem("currency_pack_60", 1, 0);
    // Nothing listens to this platform yet, so the popup is the sign that the first confirmation
    // has failed.
    ASSERT_TRUE(engine().RunUntil([&] { return !PopupTexts().empty(); }, 2000)) << "the failure in transit";
    ClearPopups();

    // Restart, signed out.
    platform.reset();
    // Listen was not called for the first platform, so the local pointer and the manager were its
    // only owners. With both cleared it is gone and cannot react to the sign-in alongside its
    // successor.
    TransactionManager::SetInstance(nullptr);
    SignOut();
    // The new store reads the same ledger file, which still holds the unfinished purchase.
    InstallStore(StoreKind::GooglePlay);
    platform = MakePlatform(StoreKind::GooglePlay);
    Listen(*platform);
    engine().RunFrames(10);
    // The single request is the failed one from before the restart.
    EXPECT_EQ(RequestsTo(GOOGLE_PLAY).size(), 1u) << "no confirmation without a token";
    EXPECT_EQ(platform->OpenPurchases().size(), 1u);
    EXPECT_TRUE(PopupTexts().empty()) << "nobody waits on it yet";
    // Asking for the confirmation directly is held back by the missing token in the same way as
    // the start was.
    platform->ConfirmOpenPurchases();
    engine().RunFrames(3);
    EXPECT_EQ(RequestsTo(GOOGLE_PLAY).size(), 1u);

    // Signed in: the after-login refresh ends by setting the device details.
    SignIn();
    // This change is the signal the platform confirms open purchases on, so the sign-in has to
    // come first for a token to be there.
    LocalDataStorage::Instance()->GameData->SetDeviceDetails("device");
    ASSERT_TRUE(RunUntilEvents(2)) << ::testing::PrintToString(Events());
    EXPECT_EQ(Events(), (std::vector<std::string>{"end, unfinished 0", "coins 160"}));
    EXPECT_EQ(Coins(), 160);
    EXPECT_TRUE(platform->OpenPurchases().empty());

    // Both triggers are repeated, the record change and the direct call. With no purchase left
    // open the count stays at two requests: the 503 and the accepted one.
    LocalDataStorage::Instance()->GameData->SetDeviceDetails("device");
    platform->ConfirmOpenPurchases();
    engine().RunFrames(10);
    EXPECT_EQ(RequestsTo(GOOGLE_PLAY).size(), 2u) << "confirmed once";
    EXPECT_TRUE(PopupTexts().empty());
}

// Tapping a pack whose paid purchase is still open confirms that purchase: no second purchase,
// one confirmation at a time.
TEST_F(StorePlatformsTest, TappingAPackWhosePurchaseIsOpenConfirmsThatPurchase) {
    // The 503 leaves the first purchase open, which is the state the later taps need.
    server.ScriptSequence("POST", GOOGLE_PLAY,
                          {Reply(503, "{}"), Reply(200, R"({"detail":"Purchase credited"})")});
    server.Script("GET", USER_DETAILS, Reply(200, R"({"coins":160})"));
    auto platform = MakePlatform(StoreKind::GooglePlay);
    Listen(*platform);
    platform->PurchaseCurrencyItem("currency_pack_60", 1, 0);
    ASSERT_TRUE(RunUntilEvents(1));
    EXPECT_EQ(PopupTexts(), (std::vector<std::string>{StoreTransactionPlatform::ERROR_CONFIRMATION_FAILED}));
    ClearPopups();

    // No frame runs between the two calls, so the second one arrives while the confirmation
    // started by the first is still under way and must not start another.
    platform->PurchaseCurrencyItem("currency_pack_60", 1, 0);
    platform->PurchaseCurrencyItem("currency_pack_60", 1, 0);
    // One event comes from the failed attempt, two from the confirmation: its end and the new
    // balance.
    ASSERT_TRUE(RunUntilEvents(3)) << ::testing::PrintToString(Events());
    engine().RunFrames(5);
    EXPECT_EQ(Events(), (std::vector<std::string>{"end, unfinished 1", "end, unfinished 0", "coins 160"}));
    // Three calls led to one purchase at the store, so the player is charged once.
    EXPECT_EQ(store().InitiatedPurchases(), (std::vector<std::string>{"currency_pack_60"}));
    EXPECT_EQ(RequestsTo(GOOGLE_PLAY).size(), 2u);
    EXPECT_TRUE(PopupTexts().empty());

    // A pack whose payment the store still defers is refused by the store, and the player reads why.
    store().ScriptNextPurchase({PurchaseOutcome::Pending});
    // The first call leaves the payment pending without a popup. The second is the one refused, so
    // exactly one message is expected at the end.
    platform->PurchaseCurrencyItem("currency_pack_260", 1, 0);
    engine().RunFrames(3);
    platform->PurchaseCurrencyItem("currency_pack_260", 1, 0);
    engine().RunFrames(3);
    EXPECT_EQ(PopupTexts(), (std::vector<std::string>{StoreTransactionPlatform::ERROR_PURCHASE_PENDING}));
}

TEST_F(StorePlatformsTest, AnUnreadableReceiptSendsNothingStaysOpenAndShowsTheError) {
    // The popup field is compared as a prefix, because the App Store's empty receipt is reported
    // by the service with further text after its name.
    struct Case {
        std::string name;
        StoreKind kind;
        ReceiptDefect defect;
        std::string popup;
    };
    const std::string unreadable = StoreTransactionPlatform::ERROR_RECEIPT_UNREADABLE;
    // In the first six cases the platform cannot read the receipt and shows its own message. In
    // the last one the envelope is readable but its data is empty, so the service's argument check
    // stops it before anything is sent.
    const std::vector<Case> cases = {
        {"envelope not JSON", StoreKind::GooglePlay, ReceiptDefect::EnvelopeNotJson, unreadable},
        {"no payload", StoreKind::GooglePlay, ReceiptDefect::NoPayload, unreadable},
        {"payload not JSON", StoreKind::GooglePlay, ReceiptDefect::PayloadNotJson, unreadable},
        {"purchase data not JSON", StoreKind::GooglePlay, ReceiptDefect::PurchaseDataNotJson, unreadable},
        {"no purchase token", StoreKind::GooglePlay, ReceiptDefect::NoPurchaseToken, unreadable},
        {"App Store envelope not JSON", StoreKind::AppStore, ReceiptDefect::EnvelopeNotJson, unreadable},
        {"App Store empty receipt data", StoreKind::AppStore, ReceiptDefect::EmptyReceiptData,
         "[TransactionService] PurchaseAppStore: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(dataDir() / "store-ledger.json");
        InstallStore(c.kind);
        _heard = {};
        // Comparing with this count shows that no request of any kind went out, not just none to
        // the purchase route.
        const std::size_t before = server.RequestCount();
        auto platform = MakePlatform(c.kind);
        Listen(*platform);
        store().ScriptNextPurchase({PurchaseOutcome::Success, c.defect});
        platform->PurchaseCurrencyItem("currency_pack_60", 1, 0);
        ASSERT_TRUE(RunUntilEvents(1));
        engine().RunFrames(3);

        // The purchase ends for the screens but stays unfinished with the store: it was paid for,
        // and finishing it would give up the chance to confirm it later.
        EXPECT_EQ(Events(), (std::vector<std::string>{"end, unfinished 1"}));
        EXPECT_EQ(server.RequestCount(), before) << "nothing is sent";
        ASSERT_EQ(PopupTexts().size(), 1u);
        EXPECT_TRUE(PopupTexts()[0].starts_with(c.popup)) << PopupTexts()[0];
        ClearPopups();
    }
}

TEST_F(StorePlatformsTest, APurchaseInterruptedBeforeConfirmationIsConfirmedAfterARestart) {
    // The exchange is cut before the reply: the client cannot know whether the server credited it.
    ScriptedReply dropped;
    dropped.drop = ScriptedReply::Drop::BeforeReply;
    // The second reply says the purchase was credited before. The client takes the 200 as
    // confirmation whatever the detail says, so the purchase can be finished.
    server.ScriptSequence("POST", GOOGLE_PLAY,
                          {dropped, Reply(200, R"({"detail":"Purchase already credited"})")});
    server.Script("GET", USER_DETAILS, Reply(200, R"({"coins":160})"));

    auto platform = MakePlatform(StoreKind::GooglePlay);
    Listen(*platform);
    platform->PurchaseCurrencyItem("currency_pack_60", 1, 0);
    ASSERT_TRUE(RunUntilEvents(1));
    // The outcome is unknown, so the purchase stays open and the balance is left at 100 until the
    // server names a new one.
    EXPECT_EQ(Events(), (std::vector<std::string>{"end, unfinished 1"}));
    EXPECT_EQ(PopupTexts().size(), 1u);
    EXPECT_EQ(Coins(), 100);
    EXPECT_TRUE(std::filesystem::exists(dataDir() / "store-ledger.json"));

    // Restart: a new store on the same ledger, a new platform.
    _heard = {};
    // Clearing _heard released one owner; the local pointer and the manager are the other two. All
    // three must let go before the new store is installed, or the old platform would live on
    // beside the new one.
    platform.reset();
    TransactionManager::SetInstance(nullptr);
    InstallStore(StoreKind::GooglePlay);
    ASSERT_EQ(store().UnfinishedPurchases().size(), 1u) << "the ledger survived";
    platform = MakePlatform(StoreKind::GooglePlay);
    Listen(*platform);
    // No purchase is started here. The store hands over the unfinished one when the new platform
    // initialises, and the player is still signed in, so the confirmation starts by itself.
    ASSERT_TRUE(RunUntilEvents(2)) << ::testing::PrintToString(Events());
    EXPECT_EQ(Events(), (std::vector<std::string>{"end, unfinished 0", "coins 160"}));
    EXPECT_EQ(Coins(), 160);

    const auto sent = RequestsTo(GOOGLE_PLAY);
    ASSERT_EQ(sent.size(), 2u);
    // A repeated confirmation must carry the same token, since a changed body would not identify
    // the purchase already sent.
    for (const RecordedRequest& request : sent)
        EXPECT_EQ(request.body, sent[0].body) << "one token, sent again";

    // A later start finds nothing left to confirm.
    _heard = {};
    // This store reads the ledger after the confirmation was recorded, so the count of two
    // requests must not grow.
    InstallStore(StoreKind::GooglePlay);
    platform = MakePlatform(StoreKind::GooglePlay);
    engine().RunFrames(10);
    EXPECT_EQ(RequestsTo(GOOGLE_PLAY).size(), 2u);
    EXPECT_TRUE(store().UnfinishedPurchases().empty());
}

TEST_F(StorePlatformsTest, ThePurchaseEndsWithoutServerWorkWhenTheStoreDoesNotSell) {
    auto platform = MakePlatform(StoreKind::GooglePlay);
    Listen(*platform);
    // Each script is set directly before the purchase it is meant for: the first is cancelled, the
    // second fails.
    store().ScriptNextPurchase({PurchaseOutcome::Cancel});
    platform->PurchaseCurrencyItem("currency_pack_60", 1, 0);
    store().ScriptNextPurchase({PurchaseOutcome::Failure});
    platform->PurchaseCurrencyItem("currency_pack_260", 1, 0);
    platform->PurchaseCurrencyItem("", 1, 0);  // nothing at all
    // Three calls give two events. The empty product id ends without one, so waiting for a third
    // would run into the limit.
    ASSERT_TRUE(RunUntilEvents(2));
    engine().RunFrames(3);
    EXPECT_EQ(Events(), (std::vector<std::string>{"end, unfinished 0", "end, unfinished 0"}));
    // Without a sale there is no receipt to confirm and no balance to refresh.
    EXPECT_EQ(server.RequestCount(), 0u);
    EXPECT_TRUE(PopupTexts().empty());

    // A deferred payment reports nothing until the store settles it.
    store().ScriptNextPurchase({PurchaseOutcome::Pending});
    // While the payment is pending the purchase has not ended, so the event count stays at the two
    // from above.
    platform->PurchaseCurrencyItem("currency_pack_60", 1, 0);
    engine().RunFrames(3);
    EXPECT_EQ(Events().size(), 2u);
    // The replies must be in place before the payment is settled, because settling starts the
    // confirmation.
    server.Script("POST", GOOGLE_PLAY, Reply(200, "{}"));
    server.Script("GET", USER_DETAILS, Reply(200, R"({"coins":160})"));
    store().SettleDeferredPurchases(true);
    ASSERT_TRUE(RunUntilEvents(4));
    // Settling adds the usual pair, the end at index 2 and the balance at index 3.
    EXPECT_EQ(Events()[3], "coins 160");
}

TEST_F(StorePlatformsTest, BeforeTheStoreIsInitialisedNoCoinPacksAreSold) {
    // No app store on the device; then a services core that fails.
    platform::purchasing::Purchasing::SetDeviceStore(nullptr);
    // The wait in MakePlatform runs out here, as no controller can appear.
    auto platform = MakePlatform(StoreKind::GooglePlay);
    EXPECT_EQ(platform->StoreController(), nullptr);
    EXPECT_FALSE(platform->SellsCoinPacks());
    Listen(*platform);
    platform->PurchaseCurrencyItem("currency_pack_60", 1, 0);
    engine().RunFrames(5);
    // Without a controller the call does not even raise the end event, so a caller cannot count on
    // one and should ask SellsCoinPacks first.
    EXPECT_TRUE(Events().empty());

    InstallStore(StoreKind::GooglePlay);
    // The services core is static and shared by the platforms, so it is reset before the failure
    // is armed for the next initialisation.
    platform::purchasing::OnlineServices::ResetForTesting();
    platform::purchasing::OnlineServices::FailNextInitialization("services down");
    platform = MakePlatform(StoreKind::GooglePlay);
    EXPECT_EQ(platform->StoreController(), nullptr);
    // The services come first and the store second. A failure in the first step means the store is
    // not asked to initialise.
    EXPECT_EQ(store().InitializeCount(), 0);

    // The failure was armed for one initialisation only, so a new platform on the same store
    // succeeds.
    platform = MakePlatform(StoreKind::GooglePlay);
    EXPECT_NE(platform->StoreController(), nullptr);
    EXPECT_EQ(platform::purchasing::OnlineServices::EnvironmentName(), "production");
    std::vector<std::string> ids;
    for (const auto& product : platform->StoreController()->Products()) ids.push_back(product.Definition.Id);
    // The controller lists the packs in ascending order of coins, and the ids are what
    // PurchaseCurrencyItem takes.
    EXPECT_EQ(ids, (std::vector<std::string>{"currency_pack_60", "currency_pack_260", "currency_pack_1110",
                                             "currency_pack_2220", "currency_pack_5440"}));
}

// A screen that started payments.
class Handler : public ITransactionHandler {
public:
    // The handler writes into a vector owned by the test, which must therefore be declared before
    // it and outlive it.
    explicit Handler(std::string name, std::vector<std::string>& heard)
        : _name(std::move(name)), _heard(heard) {}
    // An outcome is kept as name, result and wire type, for example "screen ok season_pass", so a
    // report under the wrong payment's type is visible.
    void OnTransactionSucceeded(Type type) override {
        _heard.push_back(_name + " ok " + TransactionTypeConverter::WireText(type));
    }
    void OnTransactionFailed(Type type) override {
        _heard.push_back(_name + " failed " + TransactionTypeConverter::WireText(type));
    }

private:
    std::string _name;
    std::vector<std::string>& _heard;
};

TEST_F(StorePlatformsTest, CoinPaymentsSendTheirTypeAndReportTheirOwnOutcome) {
    // The payment is made through the TransactionPlatform interface, as a screen would make it.
    // The type is the text the handler must report.
    struct Case {
        std::string name;
        std::function<void(TransactionPlatform&)> pay;
        std::string body;
        std::string type;
    };
    // The argument that becomes the multiplier differs: 3 out of (3, 40) for a shop item, but 30
    // out of (12, 30) for a revive and 15 out of (5, 15) for hatch time. The hatch chance sends 4
    // out of (4, 9). The other number is left out of the body, as are the single amounts of 50 and
    // 500.
    const std::vector<Case> cases = {
        {"shop item", [](TransactionPlatform& p) { p.PurchaseShopItem("Rare Lootbox", "item-1", 3, 40); },
         R"({"tx_type":"shop_item","multiplier":3,"shop_item":"item-1"})", "shop_item"},
        {"shop item with coins",
         [](TransactionPlatform& p) { p.PurchaseShopItemWithCurrency("T", "item-2", 1, 40); },
         R"({"tx_type":"shop_item","multiplier":1,"shop_item":"item-2"})", "shop_item"},
        {"alien revive", [](TransactionPlatform& p) { p.ReviveAlienPayment("alien-1", 12, 30); },
         R"({"tx_type":"alien_revive","multiplier":30,"alien":"alien-1"})", "alien_revive"},
        {"incubator slot", [](TransactionPlatform& p) { p.BuyIncubatorSlotPayment(50); },
         R"({"tx_type":"incubator_slot"})", "incubator_slot"},
        {"hatch time", [](TransactionPlatform& p) { p.BoostEggHatchTimePayment("egg-1", 5, 15); },
         R"({"tx_type":"egg_boost_time","multiplier":15,"egg":"egg-1"})", "egg_boost_time"},
        {"season pass", [](TransactionPlatform& p) { p.BuySeasonPassPayment(500); },
         R"({"tx_type":"season_pass"})", "season_pass"},
        {"hatch chance of a legendary",
         [](TransactionPlatform& p) {
             // The species is not sent. The platform looks up its rarity in the table it was
             // created with and puts that into the type, here the legendary one.
             p.BoostEggChancePayment("egg-2", GlobalConstants::Alien::FLASHER, 4, 9);
         },
         R"({"tx_type":"egg_boost_chance_legendary","multiplier":4,"egg":"egg-2"})",
         "egg_boost_chance_legendary"},
    };
    auto platform = MakePlatform(StoreKind::GooglePlay);
    std::vector<std::string> heard;
    Handler screen("screen", heard);
    // The handler is bound by raw pointer once the platform is the manager's instance, and stays
    // bound for all the rounds below.
    TransactionHandlerHelper::BindTransactionEvents(&screen);
    Listen(*platform);
    for (bool succeeds : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name + (succeeds ? ", accepted" : ", refused"));
            heard.clear();
            // Only the list is emptied. Resetting the whole of _heard would also drop the
            // subscriptions, and the later rounds would hear nothing.
            _heard.events.clear();
            server.Script("POST", COINS,
                          succeeds ? Reply(200, R"({"detail":"Payment accepted"})")
                                   : Reply(400, R"({"detail":"Not enough coins"})"));
            server.Script("GET", USER_DETAILS, Reply(200, R"({"coins":55})"));
            // Earlier rounds have sent to the same path, so the check below is for exactly one
            // more request.
            const std::size_t before = RequestsTo(COINS).size();
            c.pay(*platform);
            // An accepted payment is awaited by its balance event. A refused one raises no such
            // event, so there the handler's report is the signal.
            ASSERT_TRUE(
                engine().RunUntil([&] { return succeeds ? Events().size() == 1 : !heard.empty(); }, 2000));
            engine().RunFrames(2);
            auto sent = RequestsTo(COINS);
            ASSERT_EQ(sent.size(), before + 1);
            // Both sides are parsed so that key order and spacing do not matter.
            EXPECT_EQ(Json::parse(sent.back().body), Json::parse(c.body));
            EXPECT_EQ(heard, (std::vector<std::string>{"screen " + std::string(succeeds ? "ok " : "failed ") +
                                                       c.type}));
            if (succeeds) {
                EXPECT_EQ(Events(), (std::vector<std::string>{"coins 55"}));
                EXPECT_TRUE(PopupTexts().empty());
            } else {
                // Nothing was paid, so the balance is not refreshed, and the popup passes on the
                // server's reason.
                EXPECT_TRUE(Events().empty());
                ASSERT_EQ(PopupTexts().size(), 1u);
                EXPECT_NE(PopupTexts()[0].find("Not enough coins"), std::string::npos) << PopupTexts()[0];
                ClearPopups();
            }
        }
    }
    // The handler is a local object, so it has to be unbound before it goes out of scope.
    TransactionHandlerHelper::UnbindTransactionEvents(&screen);
}

TEST_F(StorePlatformsTest, TwoPaymentsRunningAtOnceEachReportTheirOwnType) {
    ScriptedReply slow = Reply(200, "{}");
    // The delay keeps the first payment unanswered while the second one starts.
    slow.delay = std::chrono::milliseconds(300);
    server.Script("POST", COINS, slow);
    server.Script("GET", USER_DETAILS, Reply(200, R"({"coins":55})"));
    auto platform = MakePlatform(StoreKind::GooglePlay);
    std::vector<std::string> heard;
    Handler screen("screen", heard);
    TransactionHandlerHelper::BindTransactionEvents(&screen);
    Listen(*platform);
    platform->ReviveAlienPayment("alien-1", 1, 1);
    platform->BuySeasonPassPayment(1);
    // The platform has one field for the last type, and the second payment has already overwritten
    // it. If outcomes were reported from that field, both would come out as season_pass, so each
    // payment has to carry its own type.
    EXPECT_EQ(static_cast<StoreTransactionPlatform&>(*platform).LastTransactionType(),
              Type::TX_TYPE_SEASON_PASS);
    ASSERT_TRUE(engine().RunUntil([&] { return heard.size() == 2 && Events().size() == 2; }, 5000));
    // The two replies may arrive in either order, so the reports are sorted before they are
    // compared.
    std::sort(heard.begin(), heard.end());
    EXPECT_EQ(heard, (std::vector<std::string>{"screen ok alien_revive", "screen ok season_pass"}));
    TransactionHandlerHelper::UnbindTransactionEvents(&screen);
}

TEST_F(StorePlatformsTest, RefusedArgumentsEndAPaymentSilently) {
    auto platform = MakePlatform(StoreKind::GooglePlay);
    std::vector<std::string> heard;
    Handler screen("screen", heard);
    TransactionHandlerHelper::BindTransactionEvents(&screen);
    // An empty id stops each of these calls in the platform, before the service is reached. That
    // is why there is neither a handler report nor a popup.
    platform->PurchaseShopItem("T", "", 1, 1);
    platform->ReviveAlienPayment("", 1, 1);
    platform->BoostEggHatchTimePayment("", 1, 1);
    platform->BoostEggChancePayment("", GlobalConstants::Alien::FLASHER, 1, 1);
    // A species the rarity table lacks.
    AlienRarityStorage empty;
    // With an empty table no rarity is found for the species, so no transaction type can be chosen
    // and nothing is sent, although the egg id is valid.
    auto bare = AndroidTransactionPlatform::Create(empty);
    bare->BoostEggChancePayment("egg-1", GlobalConstants::Alien::FLASHER, 1, 1);
    // This call has a usable id and still sends nothing and reports nothing.
    platform->PurchaseShopItemWithKWLT("item-1", 1);
    engine().RunFrames(10);
    EXPECT_EQ(server.RequestCount(), 0u);
    EXPECT_TRUE(heard.empty());
    EXPECT_TRUE(PopupTexts().empty());

    // The service's own checks are a refusal like the server's.
    platform->ReviveAlienPayment("alien-1", 1, 0);
    // The id is present but the multiplier is 0, so the call passes the platform and fails in the
    // service. Unlike the calls above it reaches the handler and shows a popup, though still
    // without a request.
    ASSERT_TRUE(engine().RunUntil([&] { return !heard.empty(); }, 100));
    EXPECT_EQ(heard, (std::vector<std::string>{"screen failed alien_revive"}));
    EXPECT_EQ(server.RequestCount(), 0u);
    ASSERT_EQ(PopupTexts().size(), 1u);
    EXPECT_NE(PopupTexts()[0].find(TransactionService::DETAIL_MULTIPLIER_POSITIVE), std::string::npos);
    TransactionHandlerHelper::UnbindTransactionEvents(&screen);
}

TEST_F(StorePlatformsTest, TheLuckyWheelSpinPaysWithItsOwnTextAndRaisesNoOtherPaymentsOutcome) {
    server.Script("POST", COINS, Reply(200, "{}"));
    server.Script("GET", USER_DETAILS, Reply(200, R"({"coins":50})"));
    auto platform = MakePlatform(StoreKind::GooglePlay);
    std::vector<std::string> heard;
    Handler screen("screen", heard);
    TransactionHandlerHelper::BindTransactionEvents(&screen);
    Listen(*platform);
    // The callback may be null. The spin is paid on the same route as the other coin payments.
    platform->PurchaseLuckyWheelSpin(nullptr);
    ASSERT_TRUE(RunUntilEvents(1));
    EXPECT_EQ(Json::parse(RequestsTo(COINS)[0].body), Json::parse(R"({"tx_type":"lucky_wheel_spin"})"));
    EXPECT_EQ(Events(), (std::vector<std::string>{"coins 50"}));
    // The balance event was raised but no outcome. A bound screen would otherwise take the spin
    // for a payment of its own.
    EXPECT_TRUE(heard.empty());
    TransactionHandlerHelper::UnbindTransactionEvents(&screen);
}

TEST_F(StorePlatformsTest, PricesComeFromTheServerExceptTheLootboxPrice) {
    server.Script("GET", "/transactions/price/alien-revive/alien-1/",
                  Reply(200, R"({"price":1.5,"minutes":30.0,"mobile_unit_amount":2.0})"));
    server.Script("GET", "/transactions/price/egg/egg-1/",
                  Reply(200, R"({"minutes":15.0,"mobile_unit_amount":3.0})"));
    server.Script("GET", "/transactions/price/egg-chance/egg-1/", Reply(200, R"({"mobile_price":9.0})"));
    server.Script("GET", "/transactions/price/incubator-slot/", Reply(200, R"({"price":50.0})"));
    server.Script("GET", "/transactions/price/season-pass/", Reply(200, R"({"mobile_price":500.0})"));
    server.Script("GET", "/lucky-wheel/check-mob-spin/", Reply(200, R"({"mobile_price":50.0})"));
    auto platform = MakePlatform(StoreKind::GooglePlay);

    // The look-ups are started together and awaited together below, so none of them may depend on
    // another having finished.
    auto step1 = platform->GetAlienRevivePrice("alien-1", 1);
    auto step5 = platform->GetAlienRevivePrice("alien-1", 5);
    auto time = platform->GetEggTimePrice("egg-1", 3);
    auto chance = platform->GetEggChancePrice("egg-1", 2);
    auto slot = platform->GetIncubatorSlotPrice();
    auto pass = platform->GetSeasonPassPrice();
    std::vector<float> wheelPrices;
    auto wheel = platform->GetLuckyWheelPrice(
        [&](const std::shared_ptr<PriceResponse>& p) { wheelPrices.push_back(p->MobilePrice); });
    ASSERT_TRUE(engine().RunUntil([&] {
        return step1.IsDone() && step5.IsDone() && time.IsDone() && chance.IsDone() && slot.IsDone() &&
               pass.IsDone() && wheel.IsDone();
    }));
    // Steps 1 and 5 give the same unit amount of 2: the reply is passed on as it is, and
    // multiplying by the step is left to the caller.
    EXPECT_EQ(step1.Result()->MobileUnitAmount, 2.0f);
    EXPECT_EQ(step5.Result()->MobileUnitAmount, 2.0f);
    EXPECT_EQ(step5.Result()->Minutes, 30.0f);
    EXPECT_EQ(time.Result()->MobileUnitAmount, 3.0f);
    EXPECT_EQ(chance.Result()->MobilePrice, 9.0f);
    EXPECT_EQ(slot.Result()->Price, 50.0f);
    EXPECT_EQ(pass.Result()->MobilePrice, 500.0f);
    EXPECT_EQ(wheelPrices, (std::vector<float>{50.0f}));
    const auto revive = RequestsTo("/transactions/price/alien-revive/alien-1/");
    ASSERT_EQ(revive.size(), 2u);
    EXPECT_EQ(revive[0].query, revive[1].query) << "the step is not sent";

    // The lootbox price is the item's own, at once.
    ShopItem item;
    // The two prices differ, so the result shows which one is used.
    item.MobilePrice = 120;
    item.Price = 3;
    bool called = false;
    const std::size_t before = server.RequestCount();
    auto lootbox = platform->GetLootboxPrice(
        item, [&](const std::shared_ptr<PriceResponse>&) { called = true; },
        [&](const std::string&) { called = true; });
    // No frame has run since the call, so the result must be complete on return. The callbacks are
    // not called in this case, and a caller has to read the returned result.
    ASSERT_TRUE(lootbox.IsDone());
    EXPECT_EQ(lootbox.Result()->MobilePrice, 120.0f);
    // Only MobilePrice is filled in. The item's Price of 3 is not carried over.
    EXPECT_EQ(lootbox.Result()->Price, 0.0f);
    EXPECT_FALSE(called);
    EXPECT_EQ(server.RequestCount(), before);

    // A failed look-up reaches onError and completes with none.
    server.Script("GET", "/transactions/price/season-pass/", Reply(500, "{}"));
    std::vector<std::string> errors;
    auto failed = platform->GetSeasonPassPrice(nullptr, [&](const std::string& e) { errors.push_back(e); });
    ASSERT_TRUE(engine().RunUntil([&] { return failed.IsDone(); }));
    // A failed look-up still counts as done but has a null result, so callers must check for null
    // before they read a price. The success callback may be null as well.
    EXPECT_EQ(failed.Result(), nullptr);
    EXPECT_EQ(errors.size(), 1u);
}

}  // namespace
}  // namespace vxc::testing
