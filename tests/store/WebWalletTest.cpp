// The web build's wallet platform against the loopback server and a scripted hosting page: the
// server's approval of a payment, the page's requests, time-outs on the page's answers, a second
// payment refused while one runs, a hash that comes late and is still stored, investments signed
// by the wallet, and the coin payment and prices of the web build.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "core/bridge/HostPageBridge.h"
#include "core/bridge/PlatformBridgeManager.h"
#include "core/bridge/TestHostBridgeManager.h"
#include "core/state/TransactionEvents.h"
#include "core/widgets/WidgetTemplates.h"
#include "engine/Routine.h"
#include "store/PurchaseLootboxPopup.h"
#include "store/StoreTemplates.h"
#include "store/TransactionTypeConverter.h"
#include "store/WebGLTransactionPlatform.h"
#include "tests/store/StoreFixture.h"

namespace vxc::testing {
namespace {

using Json = nlohmann::json;
using Type = GlobalConstants::TransactionType;
using Wallet = WebGLTransactionPlatform;

// A state that counts as success: approved_at is set and failed_at is null. It is the default
// reply of the fixture and the state used by the approved cases.
constexpr char APPROVED[] = R"({"uid":"t1","approved_at":"2025-01-01T00:00:05Z","failed_at":null})";

// A page that answers within the very call: the address at once, then the hash at once.
class EagerPage : public HostPageBridge {
public:
    void RequestMakePayment(float amount, int multiplier, const std::string& txType,
                            const std::string& alienUid, const std::string& eggUid,
                            const std::string& shopUid) override {
        // The base class records the request first, so RequestCount already includes it when the
        // answer arrives. The answer then reaches the wallet while its own call to the page is
        // still on the stack.
        HostPageBridge::RequestMakePayment(amount, multiplier, txType, alienUid, eggUid, shopUid);
        AnswerUserAddress("0xeager");
    }
    void SendOnRetrievedTransactionUid() override {
        HostPageBridge::SendOnRetrievedTransactionUid();
        // Decides what the page says once it knows of the transaction: an error or a hash, in both
        // cases before this call returns.
        if (failInstead) {
            AnswerPaymentError("rejected");
        } else {
            AnswerTransactionHash("0xeagertx");
        }
    }
    // May be switched between payments of one test; the address is answered in either case.
    bool failInstead = false;
};

// Joins the wallet platform to a page that the test answers by hand and to a server with scripted
// replies. A test starts a payment on the wallet, answers for the page step by step, and then
// compares what was heard, what was sent and which popups showed.
class WebWalletTest : public StoreFixture {
protected:
    WebWalletTest() {
        auto& web = engine::GameObject::Create("WebBuild");
        _page = &web.AddComponent<HostPageBridge>();
        web.AddComponent<PlatformBridgeManager>().SetMobileBridge(engine::Ref<PlatformBridge>(_page));
        _host = &web.AddComponent<TestHostBridgeManager>();
        // The wallet runs its routines on the host component, so the host has to exist before the
        // wallet is created.
        _wallet = Wallet::Create(engine::Ref<engine::Component>(_host), AlienRarityStorage::Load());
        // Code that asks the manager for the platform, such as the lootbox popup, gets this wallet
        // and not a mobile platform.
        TransactionManager::SetInstance(_wallet);
        // Writes down the balance at the moment of the event, so its place in the list shows that
        // it came after the outcome. An unknown balance is noted as -1.
        _coins = engine::Subscription(_wallet->SuccessfulStoreTransactionEvent, [this] {
            heard.push_back("coins " + std::to_string(Coins().value_or(-1)));
        });
        engine().RunFrame();  // the bridge manager publishes the page when it starts

        // Replies for a payment and an investment that go well. A test that needs another answer
        // scripts the same verb and path again before the request is sent.
        server.Script("PATCH", "/user/wallet/", Reply(200, R"({"wallet_addr":"0xwallet"})"));
        server.Script("POST", "/transactions/", Reply(200, R"({"uid":"t1","tx_type":"x","multiplier":1})"));
        server.Script("PATCH", "/transactions/t1/", Reply(200, R"({"uid":"t1","tx_hash":"0xtx"})"));
        server.Script("GET", "/transactions/t1/", Reply(200, APPROVED));
        server.Script("GET", USER_DETAILS, Reply(200, R"({"username":"ana","coins":360})"));
        server.Script("POST", "/transactions/investment/",
                      Reply(200, R"({"uid":"inv1","message":"sign me"})"));
        server.Script("PATCH", "/transactions/confirm-investment/inv1/", Reply(200, R"({"uid":"inv1"})"));
    }
    void TearDown() override {
        // The subscription listens to an event that belongs to the wallet, so it ends before the
        // wallet is disposed and released; the base fixture is torn down last.
        _coins.Reset();
        _wallet->Dispose();
        _wallet.reset();
        StoreFixture::TearDown();
    }

    HostPageBridge& page() { return *_page; }
    Wallet& wallet() { return *_wallet; }

    // The count is a total since the fixture was built, not the number of new requests. For the
    // second payment pass 2, since a wait for 1 would be met at once by the first.
    bool RunUntilPage(const std::string& operation, int count = 1) {
        return engine().RunUntil([&] { return page().RequestCount(operation) >= count; }, 2000);
    }
    bool RunUntilHeard(std::size_t count) {
        // Waits for the length of the list, so clear it between payments or add the earlier
        // entries to the number.
        return engine().RunUntil([&] { return heard.size() >= count; }, 3000);
    }
    bool RunUntilSent(const std::string& verb, const std::string& path) {
        return engine().RunUntil([&] { return !Sent(verb, path).empty(); }, 3000);
    }
    std::vector<RecordedRequest> Sent(const std::string& verb, const std::string& path) const {
        // Returns copies in the order of sending, so back() is the latest match and the size tells
        // how often the request was made.
        std::vector<RecordedRequest> found;
        for (const RecordedRequest& request : server.Requests())
            if (request.verb == verb && request.path == path) found.push_back(request);
        return found;
    }
    static Json BodyOf(const RecordedRequest& request) { return Json::parse(request.body); }

    // A payment led by the page: the address, then (once the page is told of the transaction)
    // the hash.
    void AnswerAsThePage(int payment = 1) {
        // The number counts payments since the start of the test. A failed ASSERT_TRUE leaves only
        // this helper; the calling test goes on to its own checks.
        ASSERT_TRUE(RunUntilPage("RequestMakePayment", payment));
        page().AnswerUserAddress("0xwallet");
        // The hash may be given only after this request, because the wallet asks for it once the
        // server has opened the transaction.
        ASSERT_TRUE(RunUntilPage("SendOnRetrievedTransactionUid", payment));
        page().AnswerTransactionHash("0xtx");
    }
    // An investment led by the page: the address, then the signing result.
    void SignAsThePage(const std::string& result, int investment = 1) {
        ASSERT_TRUE(RunUntilPage("RequestUserAddress", investment));
        page().AnswerUserAddress("0xwallet");
        // The message to sign comes from the server's reply to the new investment, so this request
        // follows only after the address has been answered and the investment created.
        ASSERT_TRUE(RunUntilPage("GetCustomMessageSign", investment));
        page().SignMessageSuccess(result);
    }

    // What the screens hear, in order: outcomes by wire text and the refreshed balance.
    std::vector<std::string> heard;

private:
    // The game object owns the page and the host; these are plain pointers that do not keep them
    // alive.
    HostPageBridge* _page = nullptr;
    TestHostBridgeManager* _host = nullptr;
    std::shared_ptr<Wallet> _wallet;
    // Declared after the list it writes to. Members are destroyed in reverse order, so the
    // subscription ends while the list still exists.
    engine::Subscription _succeeded{
        TransactionEvents::OnTransactionSucceeded,
        [this](Type type) { heard.push_back("succeeded " + TransactionTypeConverter::WireText(type)); }};
    engine::Subscription _failed{TransactionEvents::OnTransactionFailed, [this](Type type) {
                                     heard.push_back("failed " + TransactionTypeConverter::WireText(type));
                                 }};
    // Filled in by the constructor body, because the event it listens to exists only once the
    // wallet has been created.
    engine::Subscription _coins;
};

TEST_F(WebWalletTest, TheServersStateOfTheWalletTransactionDecidesTheOutcome) {
    struct Case {
        std::string name;
        std::function<void(Wallet&)> pay;
        std::string state;
        std::vector<std::string> outcome;
    };
    // A failed_at outweighs an approved_at, and a state with neither counts as failed, not as
    // still pending.
    const std::vector<Case> cases = {
        {"coin pack approved",
         [](Wallet& w) { w.PurchaseCurrencyItem("pack-260", 2, 4.5f); },
         APPROVED,
         {"succeeded coins_pack", "coins 360"}},
        {"season pass approved: no balance read",
         [](Wallet& w) { w.BuySeasonPassPayment(500); },
         APPROVED,
         {"succeeded season_pass"}},
        {"approved and failed",
         [](Wallet& w) { w.PurchaseCurrencyItem("pack-260", 2, 4.5f); },
         R"({"uid":"t1","approved_at":"2025-01-01T00:00:05Z","failed_at":"2025-01-01T00:00:06Z"})",
         {"failed coins_pack"}},
        {"neither approved nor failed",
         [](Wallet& w) { w.PurchaseCurrencyItem("pack-260", 2, 4.5f); },
         R"({"uid":"t1"})",
         {"failed coins_pack"}},
    };
    // Grows across the cases, because the page's request counts are never reset within a test.
    int payments = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        heard.clear();
        server.Script("GET", "/transactions/t1/", Reply(200, c.state));
        const std::size_t before = server.RequestCount();
        c.pay(wallet());
        // The wallet is busy as soon as the call returns, before a frame has run; the refusal of a
        // second payment depends on this.
        EXPECT_TRUE(wallet().IsBusy());
        AnswerAsThePage(++payments);
        ASSERT_TRUE(RunUntilHeard(c.outcome.size())) << ::testing::PrintToString(heard);
        // The wait ends as soon as enough entries are there. The extra frames give a surplus
        // outcome or balance the chance to appear and fail the comparison.
        engine().RunFrames(3);
        EXPECT_EQ(heard, c.outcome);
        EXPECT_TRUE(PopupTexts().empty());

        // The wallet registered, the transaction opened, its hash stored, its state read.
        auto requests = server.Requests();
        // Drops what earlier cases sent, so that index 0 is the first request of this payment.
        requests.erase(requests.begin(), requests.begin() + static_cast<long>(before));
        // Guards the four fixed indexes below; the exact number is checked afterwards.
        ASSERT_GE(requests.size(), 4u);
        EXPECT_EQ(requests[0].verb + " " + requests[0].path, "PATCH /user/wallet/");
        EXPECT_EQ(BodyOf(requests[0]), Json::parse(R"({"wallet_addr":"0xwallet"})"));
        EXPECT_EQ(requests[1].verb + " " + requests[1].path, "POST /transactions/");
        EXPECT_EQ(requests[2].verb + " " + requests[2].path, "PATCH /transactions/t1/");
        EXPECT_EQ(BodyOf(requests[2]), Json::parse(R"({"tx_hash":"0xtx"})"));
        EXPECT_EQ(requests[3].verb + " " + requests[3].path, "GET /transactions/t1/");
        // Only the approved coin pack has two entries to hear, and its fifth request is the one
        // for the user details. The three other cases stop after reading the state.
        EXPECT_EQ(requests.size(), c.outcome.size() == 2 ? 5u : 4u)
            << "the balance is read for a coin pack only";
        EXPECT_FALSE(wallet().IsBusy());
        EXPECT_EQ(wallet().UserAddress(), "");
        EXPECT_EQ(wallet().TransactionHash(), "");
    }
}

TEST_F(WebWalletTest, EachPaymentTellsThePageAndTheServerItsTypeUidsAndMultiplier) {
    struct Case {
        std::string name;
        std::function<void(Wallet&)> pay;
        // The arguments in the order the page gets them: amount, multiplier, wire text, then the
        // alien, egg and shop uids. Whole amounts carry no decimals, so 40 is "40" while 1.5 stays
        // "1.5".
        std::vector<std::string> page;
        std::string body;
    };
    // The payment methods do not share one argument order. The revive takes the amount 12 before
    // the multiplier 30, but the hatch chance takes the multiplier 4 before the amount 9. The body
    // for the server names only the uid that applies and leaves out the amount.
    const std::vector<Case> cases = {
        {"coin pack",
         [](Wallet& w) { w.PurchaseCurrencyItem("pack-60", 3, 1.5f); },
         {"1.5", "3", "coins_pack", "", "", "pack-60"},
         R"({"tx_type":"coins_pack","multiplier":3,"shop_item":"pack-60"})"},
        {"shop item",
         [](Wallet& w) { w.PurchaseShopItem("Rare Lootbox", "item-1", 2, 40); },
         {"40", "2", "shop_item", "", "", "item-1"},
         R"({"tx_type":"shop_item","multiplier":2,"shop_item":"item-1"})"},
        {"alien revive",
         [](Wallet& w) { w.ReviveAlienPayment("alien-1", 12, 30); },
         {"12", "30", "alien_revive", "alien-1", "", ""},
         R"({"tx_type":"alien_revive","multiplier":30,"alien":"alien-1"})"},
        {"incubator slot: always one",
         [](Wallet& w) { w.BuyIncubatorSlotPayment(99); },
         {"99", "1", "incubator_slot", "", "", ""},
         R"({"tx_type":"incubator_slot","multiplier":1})"},
        {"hatch time",
         [](Wallet& w) { w.BoostEggHatchTimePayment("egg-1", 5, 15); },
         {"5", "15", "egg_boost_time", "", "egg-1", ""},
         R"({"tx_type":"egg_boost_time","multiplier":15,"egg":"egg-1"})"},
        {"season pass: always one",
         [](Wallet& w) { w.BuySeasonPassPayment(500); },
         {"500", "1", "season_pass", "", "", ""},
         R"({"tx_type":"season_pass","multiplier":1})"},
        {"hatch chance of a legendary",
         [](Wallet& w) { w.BoostEggChancePayment("egg-2", GlobalConstants::Alien::FLASHER, 4, 9); },
         {"9", "4", "egg_boost_chance_legendary", "", "egg-2", ""},
         R"({"tx_type":"egg_boost_chance_legendary","multiplier":4,"egg":"egg-2"})"},
    };
    int payments = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        heard.clear();
        // Earlier cases have opened transactions too, so this case must add exactly one to the
        // number found here.
        const std::size_t inits = Sent("POST", "/transactions/").size();
        c.pay(wallet());
        ASSERT_TRUE(RunUntilPage("RequestMakePayment", ++payments));
        // Nothing else has been asked of the page since this payment began, so the last recorded
        // request is its own.
        EXPECT_EQ(page().Requests().back().arguments, c.page);
        page().AnswerUserAddress("0xwallet");
        ASSERT_TRUE(RunUntilPage("SendOnRetrievedTransactionUid", payments));
        const auto sent = Sent("POST", "/transactions/");
        ASSERT_EQ(sent.size(), inits + 1);
        EXPECT_EQ(BodyOf(sent.back()), Json::parse(c.body));

        // The player refuses in the wallet: the payment fails with its type, without a popup.
        page().AnswerPaymentError("User rejected the request");
        // No frame runs between the page's error and this check: the failure is reported within
        // the call. Index 2 of the page arguments is the wire text of the type.
        EXPECT_EQ(heard, (std::vector<std::string>{"failed " + c.page[2]}));
        EXPECT_FALSE(wallet().IsBusy());
        EXPECT_TRUE(PopupTexts().empty());
    }
    // A species of no rarity pays nothing; a page error while nothing runs changes nothing.
    wallet().BoostEggChancePayment("egg-3", static_cast<GlobalConstants::Alien>(99), 1, 1);
    page().AnswerPaymentError("late");
    engine().RunFrames(3);
    // The seven cases asked the page seven times and this call adds nothing. The single entry
    // heard is the failure of the last case, as the list was cleared when that case began.
    EXPECT_EQ(page().RequestCount("RequestMakePayment"), payments);
    EXPECT_EQ(heard.size(), 1u);
}

TEST_F(WebWalletTest, TheWaitsForTheAddressAndTheSignatureEndAfterTheirTimeOut) {
    // Address: the page never answers the payment.
    wallet().PurchaseCurrencyItem("pack-60", 1, 1.5f);
    ASSERT_TRUE(RunUntilPage("RequestMakePayment"));
    // Stops one second short of the limit, where the payment must still be waiting. The next step
    // of two seconds ends one second past it.
    clock().AdvanceRealTime(Wallet::PAGE_ANSWER_TIMEOUT_SECONDS - 1);
    engine().RunFrames(2);
    EXPECT_TRUE(heard.empty());
    clock().AdvanceRealTime(2);
    engine().RunFrames(2);
    EXPECT_EQ(heard, (std::vector<std::string>{"failed coins_pack"}));
    EXPECT_EQ(PopupTexts(), (std::vector<std::string>{Wallet::ERROR_WALLET_TIMEOUT}));
    // The wallet is registered with the server only once its address is known, so a payment that
    // never got one sends nothing.
    EXPECT_EQ(server.RequestCount(), 0u);
    ClearPopups();

    // An answer that comes after the time-out is no answer to the next payment.
    page().AnswerUserAddress("0xlate");
    heard.clear();
    wallet().PurchaseCurrencyItem("pack-60", 1, 1.5f);
    ASSERT_TRUE(RunUntilPage("RequestMakePayment", 2));
    // Had the late address been kept, the wallet would be registered within these frames. No
    // request and a busy wallet show that the second payment still waits for an answer of its own.
    engine().RunFrames(5);
    EXPECT_EQ(server.RequestCount(), 0u);
    EXPECT_TRUE(wallet().IsBusy());
    // Ends the second payment so that the investment below is not refused as a second one. A page
    // error shows no popup, so the list compared at the end holds only the later time-out.
    page().AnswerPaymentError("closed");
    ASSERT_EQ(heard, (std::vector<std::string>{"failed coins_pack"}));

    // Signature: the wallet never signs the investment's message.
    heard.clear();
    wallet().PurchaseShopItemWithKWLT("item-1", 2);
    ASSERT_TRUE(RunUntilPage("RequestUserAddress"));
    page().AnswerUserAddress("0xwallet");
    ASSERT_TRUE(RunUntilPage("GetCustomMessageSign"));
    // The wait for the signature has its own time-out, which passes here in one step.
    clock().AdvanceRealTime(Wallet::PAGE_ANSWER_TIMEOUT_SECONDS + 1);
    engine().RunFrames(2);
    EXPECT_EQ(heard, (std::vector<std::string>{"failed shop_item"}));
    EXPECT_EQ(PopupTexts(), (std::vector<std::string>{Wallet::ERROR_WALLET_TIMEOUT}));
    // The investment was created on the server but must not be confirmed without a signature.
    EXPECT_TRUE(Sent("PATCH", "/transactions/confirm-investment/inv1/").empty());
    EXPECT_FALSE(wallet().IsBusy());
}

TEST_F(WebWalletTest, AWalletThatRefusesToSignEndsTheInvestmentAtOnce) {
    wallet().PurchaseShopItemWithKWLT("item-1", 2);
    ASSERT_TRUE(RunUntilPage("RequestUserAddress"));
    page().AnswerUserAddress("0xwallet");
    ASSERT_TRUE(RunUntilPage("GetCustomMessageSign"));
    // Unlike an error of a payment, a refusal to sign shows a popup. The clock is not moved, so
    // the failure cannot come from the time-out.
    page().OnSignMessageError("User rejected the request");
    engine().RunFrames(2);
    EXPECT_EQ(heard, (std::vector<std::string>{"failed shop_item"})) << "no wait for the time-out";
    EXPECT_EQ(PopupTexts(), (std::vector<std::string>{Wallet::ERROR_SIGNATURE_REFUSED}));
    EXPECT_TRUE(Sent("PATCH", "/transactions/confirm-investment/inv1/").empty());
    EXPECT_FALSE(wallet().IsBusy());

    // A refusal that comes with no investment waiting changes nothing.
    heard.clear();
    page().OnSignMessageError("late");
    engine().RunFrames(2);
    EXPECT_TRUE(heard.empty());
}

TEST_F(WebWalletTest, ASecondPaymentOrInvestmentWhileOneRunsIsRefusedAndTheFirstGoesOn) {
    wallet().PurchaseCurrencyItem("pack-260", 1, 4.5f);
    ASSERT_TRUE(RunUntilPage("RequestMakePayment"));
    page().AnswerUserAddress("0xwallet");

    // Both calls come while the coin pack is under way. Each is refused before it returns, with a
    // failure of its own type and a busy popup, and neither reaches the page.
    wallet().BuySeasonPassPayment(500);
    wallet().PurchaseShopItemWithKWLT("item-1", 1);
    EXPECT_EQ(heard, (std::vector<std::string>{"failed season_pass", "failed shop_item"}));
    EXPECT_EQ(PopupTexts(), (std::vector<std::string>{Wallet::ERROR_WALLET_BUSY, Wallet::ERROR_WALLET_BUSY}));
    EXPECT_EQ(page().RequestCount("RequestMakePayment"), 1);
    EXPECT_EQ(page().RequestCount("RequestUserAddress"), 0);

    ASSERT_TRUE(RunUntilPage("SendOnRetrievedTransactionUid"));
    page().AnswerTransactionHash("0xtx");
    // Four entries are the two refusals plus the outcome and the balance of the first payment,
    // which must be untouched by them.
    ASSERT_TRUE(RunUntilHeard(4));
    EXPECT_EQ(heard, (std::vector<std::string>{"failed season_pass", "failed shop_item",
                                               "succeeded coins_pack", "coins 360"}));
    EXPECT_EQ(Sent("POST", "/transactions/").size(), 1u);
}

TEST_F(WebWalletTest, AHashThatComesLateIsStillStoredWhateverHappensMeanwhile) {
    // A routine of another owner on the same host.
    int otherTicks = 0;
    // Counts the frames it lives through and never ends by itself. The counter is passed as a
    // parameter because a coroutine keeps its parameters in its own frame, while a capture would
    // be reached through the lambda object.
    auto other = [](int& ticks) -> engine::Routine {
        while (true) {
            ++ticks;
            co_await engine::NextFrame{};
        }
    };
    engine::Component& host = *engine::UI::FindObject("WebBuild").GetComponent<TestHostBridgeManager>();
    host.StartCoroutine(other(otherTicks));

    wallet().ReviveAlienPayment("alien-1", 12, 30);
    ASSERT_TRUE(RunUntilPage("RequestMakePayment"));
    page().AnswerUserAddress("0xwallet");
    ASSERT_TRUE(RunUntilPage("SendOnRetrievedTransactionUid"));

    // An hour in the wallet, another screen resetting the platform, another payment tried.
    clock().AdvanceRealTime(3600);
    engine().RunFrames(3);
    // This reset leaves the revive alone: no failure of it is heard, and the wallet is still busy
    // further down.
    wallet().ResetTransactionState();
    wallet().BuyIncubatorSlotPayment(1);
    clock().AdvanceRealTime(3600);
    engine().RunFrames(3);
    EXPECT_EQ(heard, (std::vector<std::string>{"failed incubator_slot"}));
    EXPECT_TRUE(wallet().IsBusy());

    page().AnswerTransactionHash("0xlate");
    // The refused slot and the revive make two entries; a revive is followed by no balance.
    ASSERT_TRUE(RunUntilHeard(2));
    EXPECT_EQ(heard, (std::vector<std::string>{"failed incubator_slot", "succeeded alien_revive"}));
    const auto stored = Sent("PATCH", "/transactions/t1/");
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(BodyOf(stored[0]), Json::parse(R"({"tx_hash":"0xlate"})"));

    // A reset before the page was told of the transaction ends it, and only its own routine.
    const int ticks = otherTicks;
    heard.clear();
    wallet().BuySeasonPassPayment(1);
    ASSERT_TRUE(RunUntilPage("RequestMakePayment", 2));
    // The page has not yet been told of a transaction, so this reset does end the payment and
    // reports its failure before returning.
    wallet().ResetTransactionState();
    EXPECT_EQ(heard, (std::vector<std::string>{"failed season_pass"}));
    page().AnswerUserAddress("0xwallet");
    engine().RunFrames(5);
    // The one registration belongs to the revive. The address answered after the reset finds no
    // payment waiting and starts nothing.
    EXPECT_EQ(Sent("PATCH", "/user/wallet/").size(), 1u);
    EXPECT_GT(otherTicks, ticks);
}

TEST_F(WebWalletTest, AServerErrorIsShownAndEndsThePayment) {
    // The first request of the chain fails, so the later steps must not happen: no transaction is
    // opened and the page is never told of one.
    server.Script("PATCH", "/user/wallet/", Reply(500, R"({"detail":"down"})"));
    wallet().PurchaseCurrencyItem("pack-260", 1, 4.5f);
    ASSERT_TRUE(RunUntilPage("RequestMakePayment"));
    page().AnswerUserAddress("0xwallet");
    ASSERT_TRUE(RunUntilHeard(1));
    EXPECT_EQ(heard, (std::vector<std::string>{"failed coins_pack"}));
    const auto popups = PopupTexts();
    ASSERT_EQ(popups.size(), 1u);
    // The popup has to contain the status code; the rest of its wording is left open.
    EXPECT_NE(popups[0].find("500"), std::string::npos) << popups[0];
    EXPECT_TRUE(Sent("POST", "/transactions/").empty());
    EXPECT_EQ(page().RequestCount("SendOnRetrievedTransactionUid"), 0);
    EXPECT_FALSE(wallet().IsBusy());
}

TEST_F(WebWalletTest, TheSignatureIsTheSecondPieceOfTheSigningResultCutAtItsFirstBlank) {
    // The result is split at commas and the second piece is cut at its first blank:
    // "0xwallet,0xsig and more text" gives "0xsig". In "0xwallet, 0xsig" the second piece begins
    // with the blank, so nothing is left of it and there is no signature.
    const std::vector<std::pair<std::string, std::optional<std::string>>> cases = {
        {"a,b,c", "b"},
        {"0xwallet,0xsig", "0xsig"},
        {"0xwallet,0xsig and more text", "0xsig"},
        {"no comma at all", std::nullopt},
        {"0xwallet,", std::nullopt},
        {"0xwallet, 0xsig", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& [result, signature] : cases) EXPECT_EQ(Wallet::SignatureOf(result), signature) << result;
}

TEST_F(WebWalletTest, AnInvestmentIsConfirmedWithTheWalletsSignatureOrFailsWithoutOne) {
    wallet().PurchaseShopItemWithKWLT("item-1", 2);
    SignAsThePage("0xwallet,0xsig rest");
    ASSERT_TRUE(RunUntilHeard(1));
    EXPECT_EQ(heard, (std::vector<std::string>{"succeeded shop_item"}));
    const auto created = Sent("POST", "/transactions/investment/");
    ASSERT_EQ(created.size(), 1u);
    // The address in the body is the one the page answered, joined with the type, the multiplier
    // and the item of the call.
    EXPECT_EQ(
        BodyOf(created[0]),
        Json::parse(
            R"({"wallet_address":"0xwallet","tx_type":"shop_item","multiplier":2,"shop_item":"item-1"})"));
    // The page is asked to sign the very message from the server's reply, and the confirmation
    // below sends that message back beside the signature.
    EXPECT_EQ(page().Requests().back().arguments, (std::vector<std::string>{"sign me"}));
    const auto confirmed = Sent("PATCH", "/transactions/confirm-investment/inv1/");
    ASSERT_EQ(confirmed.size(), 1u);
    EXPECT_EQ(BodyOf(confirmed[0]), Json::parse(R"({"message":"sign me","message_signature":"0xsig"})"));
    EXPECT_EQ(wallet().LastTransactionType(), Type::TX_TYPE_SHOP_ITEM);
    // The signature is dropped once used, so it cannot confirm a later investment, while the type
    // of the last payment stays readable.
    EXPECT_FALSE(wallet().Signature().has_value());

    heard.clear();
    wallet().PurchaseShopItemWithKWLT("item-1", 1);
    // The 2 waits for the second round of page requests. This result has no comma and therefore no
    // second piece, so the investment ends with the popup for an unreadable signature.
    SignAsThePage("0xwallet-and-no-signature", 2);
    engine().RunFrames(3);
    EXPECT_EQ(heard, (std::vector<std::string>{"failed shop_item"}));
    EXPECT_EQ(PopupTexts(), (std::vector<std::string>{Wallet::ERROR_SIGNATURE_UNREADABLE}));
    // Still the one confirmation of the first investment.
    EXPECT_EQ(Sent("PATCH", "/transactions/confirm-investment/inv1/").size(), 1u);
    EXPECT_FALSE(wallet().IsBusy());
}

TEST_F(WebWalletTest, TheWebBuildsCoinPaymentAndPrices) {
    EXPECT_TRUE(wallet().PaysWithSecondToken());
    EXPECT_FALSE(wallet().SellsCoinPacks());
    ShopItem item;
    item.MobilePrice = 120;
    item.Price = 3;
    auto lootbox = wallet().GetLootboxPrice(item);
    // The price is ready as soon as the call returns; no frame runs and no server is asked.
    ASSERT_TRUE(lootbox.IsDone());
    // The web build charges the token price: 3 is kept, while the mobile price of 120 comes back
    // as 0.
    EXPECT_EQ(lootbox.Result()->Price, 3.0f);
    EXPECT_EQ(lootbox.Result()->MobilePrice, 0.0f);
    auto wheel = wallet().GetLuckyWheelPrice();
    ASSERT_TRUE(wheel.IsDone());
    EXPECT_EQ(wheel.Result()->Price, 50.0f);
    // Starts no payment in the web build: the checks below find neither an outcome of a spin nor a
    // request to the page.
    wallet().PurchaseLuckyWheelSpin(nullptr);

    server.Script("POST", COINS, Reply(200, "{}"));
    wallet().PurchaseShopItemWithCurrency("Rare Lootbox", "item-1", 2, 50);
    wallet().PurchaseShopItemWithCurrency("Rare Lootbox", "", 2, 50);
    ASSERT_TRUE(RunUntilHeard(2));
    EXPECT_EQ(heard, (std::vector<std::string>{"succeeded shop_item", "coins 360"}));
    // One payment in coins has reached the server. Its body holds the type, multiplier and item
    // but not the price of 50 given to the call.
    const auto paid = Sent("POST", COINS);
    ASSERT_EQ(paid.size(), 1u);
    EXPECT_EQ(BodyOf(paid[0]), Json::parse(R"({"tx_type":"shop_item","multiplier":2,"shop_item":"item-1"})"));
    EXPECT_TRUE(page().Requests().empty());
}

TEST_F(WebWalletTest, APageThatAnswersWithinTheCallIsHeard) {
    auto& eager = engine::GameObject::Create("EagerWebBuild");
    auto& page = eager.AddComponent<EagerPage>();
    eager.AddComponent<PlatformBridgeManager>().SetMobileBridge(engine::Ref<PlatformBridge>(&page));
    // The new manager publishes its page when it starts, so this frame has to pass before a
    // payment, or the wallet would talk to the fixture's page.
    engine().RunFrame();
    ASSERT_EQ(PlatformBridgeManager::Instance(), &page);

    wallet().PurchaseCurrencyItem("pack-260", 1, 4.5f);
    // Both answers arrive before the wallet's own calls to the page have returned. A wallet that
    // began to listen only after those calls would miss them and wait until the time-out.
    ASSERT_TRUE(RunUntilHeard(2));
    EXPECT_EQ(heard, (std::vector<std::string>{"succeeded coins_pack", "coins 360"}));
    EXPECT_EQ(BodyOf(Sent("PATCH", "/user/wallet/").at(0)), Json::parse(R"({"wallet_addr":"0xeager"})"));
    EXPECT_EQ(BodyOf(Sent("PATCH", "/transactions/t1/").at(0)), Json::parse(R"({"tx_hash":"0xeagertx"})"));

    // An error given within the call ends the payment there and then.
    heard.clear();
    // The address is still answered, so this payment opens a transaction and fails at the step
    // where the hash was due.
    page.failInstead = true;
    wallet().BuySeasonPassPayment(1);
    ASSERT_TRUE(engine().RunUntil([&] { return !heard.empty(); }, 2000));
    engine().RunFrames(3);
    EXPECT_EQ(heard, (std::vector<std::string>{"failed season_pass"}));
    // The one stored hash belongs to the coin pack; the failed payment must not add a second.
    EXPECT_EQ(Sent("PATCH", "/transactions/t1/").size(), 1u);
    EXPECT_FALSE(wallet().IsBusy());
}

TEST_F(WebWalletTest, TheLootboxPopupPaysWithTheSecondTokenThroughTheWallet) {
    // The templates must be registered before the popup can be instantiated by name.
    WidgetTemplates::Register();
    StoreTemplates::Register();
    const std::string pay = "Canvas/Spawn/PurchaseLootboxPopup";
    auto open = [&] {
        engine::GameObject* object = engine::Templates::Instantiate(PurchaseLootboxPopup::TEMPLATE_NAME,
                                                                    &engine::UI::FindObject("Canvas/Spawn"));
        ShopItem item;
        item.Uid = "item-1";
        item.Title = "Lootbox Zorg";
        item.MobilePrice = 50;
        item.Price = 3;
        object->GetComponent<PurchaseLootboxPopup>()->Init(nullptr, item,
                                                           &engine::UI::FindObject("Canvas/Spawn"), 3);
    };

    // The wallet never signs: the time-out ends the payment and the popup is ready again.
    open();
    ASSERT_TRUE(engine::UI::Click(pay + "/PurchaseWithKWLTButton"));
    // While one way of paying is under way the button of the other is locked as well.
    EXPECT_FALSE(engine::UI::Find<engine::Button>(pay + "/PurchaseWithCurrencyButton").interactable());
    ASSERT_TRUE(RunUntilPage("RequestUserAddress"));
    page().AnswerUserAddress("0xwallet");
    ASSERT_TRUE(RunUntilPage("GetCustomMessageSign"));
    // Passes the limit of the wait for the signature. The wallet then reports a failure, to which
    // the popup answers with its warning and by unlocking its buttons.
    clock().AdvanceRealTime(Wallet::PAGE_ANSWER_TIMEOUT_SECONDS + 1);
    engine().RunFrames(2);
    EXPECT_TRUE(engine::UI::TryFindObject("Canvas/Spawn/PaymentFailedWarning"));
    EXPECT_TRUE(engine::UI::Find<engine::Button>(pay + "/PurchaseWithKWLTButton").interactable());

    // Signed: confirmed by the server, and the reward shows.
    ASSERT_TRUE(engine::UI::Click(pay + "/PurchaseWithKWLTButton"));
    // No frame runs between the click and this answer, so the click itself must have brought the
    // wallet to its wait for the address; an answer given earlier would be lost.
    page().AnswerUserAddress("0xwallet");
    ASSERT_TRUE(RunUntilPage("GetCustomMessageSign", 2));
    page().AnswerSignature("0xwallet", "0xsig");
    ASSERT_TRUE(engine().RunUntil(
        [&] { return engine::UI::TryFindObject("Canvas/Spawn/LootboxRewardPopup"); }, 2000));
    // Gives the closed popup one more frame to leave the scene before it is looked for.
    engine().RunFrame();
    EXPECT_FALSE(engine::UI::TryFindObject(pay));
    // Two investments were started, but only the signed one was confirmed.
    EXPECT_EQ(Sent("PATCH", "/transactions/confirm-investment/inv1/").size(), 1u);
}

}  // namespace
}  // namespace vxc::testing
