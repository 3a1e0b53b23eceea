// The lootbox and coin-pack purchase popups: contents, counts, prices and coin checks with the
// requests they send, outcomes of their own payment only, and nothing touched after they close.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "core/screens/LootboxRewardPopup.h"
#include "core/state/TransactionEvents.h"
#include "store/DiscountLootboxPopup.h"
#include "store/OptionsToPurchaseCoinPack.h"
#include "store/OptionsToPurchaseLootboxPopup.h"
#include "store/PurchaseCoinsPackPopUp.h"
#include "store/PurchaseLootboxPopup.h"
#include "store/ShopScreen.h"
#include "tests/store/ScreenFixture.h"

namespace vxc::testing {
namespace {

using engine::UI;
using Type = GlobalConstants::TransactionType;

// Clicks through the shop's purchase popups by object path and checks the texts, button states and
// requests that result. The usual path goes from an options popup to a payment popup, which
// multiplies the unit price by a count, then to a scripted server reply or store outcome, and ends
// in a reward popup or a warning. The fixture's server, store, player data and discount cache are
// shared by the popups, so replies, coins and discounts are set before the click that uses them. A
// popup opened or closed by a click is looked for after the engine has run on.
constexpr char OPTIONS[] = "Canvas/Spawn/OptionsToPurchaseLootboxPopup";
constexpr char PAY[] = "Canvas/Spawn/PurchaseLootboxPopup";
constexpr char PACK[] = "Canvas/Spawn/PurchaseCoinsPackPopUp";

// Adds a sample lootbox, a coin balance and the two-click way into the payment popup to the
// fixture. Lookups go by fixed paths under the spawn object, so a test that opens a popup twice
// removes the first one before it looks up the second.
class PurchasePopupsTest : public ScreenFixture {
protected:
    // Two aliens and one border at 50 coins, so both kinds of contents appear in the lists. The
    // popups turn the name "Lootbox Zorg" into "THE ZORG LOOTBOX", and its uid, "uid-Lootbox
    // Zorg", is what a payment sends as shop_item.
    static ShopItem Zorg() {
        ShopItem item = Item("Lootbox Zorg", {"Yomamma", "Hoveye"}, 50);
        CollectibleDataBase border;
        border.Title = "Gold Frame";
        border.Key = "border_gold";
        item.Borders.push_back(border);
        return item;
    }
    // Replaces the whole onboarding record, so nothing from an earlier record survives. An empty
    // optional stands for a balance that is not known, which is a different case from zero coins.
    static void SetCoins(std::optional<int> coins) {
        auto player = std::make_shared<PlayerOnboardData>();
        player->UpdateCoins(coins);
        LocalDataStorage::Instance()->PlayerData->SetPlayerOnboardData(player);
    }
    // The options popup for the item, then the coin payment popup.
    void OpenPayment(const ShopItem& item) {
        // The payment popup is reached through the options popup because that is what hands it the
        // item and its price. ASSERT_TRUE needs a void function and on failure leaves only this
        // helper, so the calling test carries on with its next line.
        auto& options = Make<OptionsToPurchaseLootboxPopup>(OptionsToPurchaseLootboxPopup::TEMPLATE_NAME);
        options.Init(nullptr, item, &UI::FindObject(SPAWN));
        engine().RunFrame();
        ASSERT_TRUE(UI::Click(std::string(OPTIONS) + "/PurchaseWithCurrencyButton"));
        engine().RunFrame();
    }
    static std::string P(const char* root, const std::string& child) {
        return std::string(root) + "/" + child;
    }
    // Counts every payment request since the test began, not since the last click. A test that
    // pays more than once compares it with a value taken beforehand.
    std::size_t CoinRequests() const { return RequestsTo(COINS).size(); }
};

// Checks the way to the payment and back. Eggs come before the border here, while the reward popup
// for the same lootbox puts the border first.
TEST_F(PurchasePopupsTest, TheOptionsPopupListsTheLootboxAndOpensThePayment) {
    auto& options = Make<OptionsToPurchaseLootboxPopup>(OptionsToPurchaseLootboxPopup::TEMPLATE_NAME);
    options.Init(nullptr, Zorg(), &UI::FindObject(SPAWN));
    engine().RunFrame();
    EXPECT_EQ(Text(P(OPTIONS, "HeaderText")), "DO YOU WANT TO PURCHASE THE ZORG LOOTBOX?");
    EXPECT_EQ(Text(P(OPTIONS, "CurrencyPrice")), "50");
    ASSERT_NE(options.Price(), nullptr);
    EXPECT_EQ(options.Price()->MobilePrice, 50.0f);
    // Aliens get the suffix EGG and the border shows its bare title. With three entries the
    // indexes run from 0 to 2, so Content3 must not exist.
    const std::vector<std::string> lines = {"Yomamma EGG", "Hoveye EGG", "Gold Frame"};
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string line = P(OPTIONS, "Contents/Content" + std::to_string(i));
        EXPECT_EQ(Text(line + "/LootboxName"), lines[i]);
        EXPECT_EQ(Text(line + "/LootboxAmount"), "1X");
    }
    EXPECT_EQ(UI::Find<engine::Image>(P(OPTIONS, "Contents/Content0/EggImage")).sprite(), "egg_yomamma");
    EXPECT_FALSE(UI::TryFindObject(P(OPTIONS, "Contents/Content3")));

    ASSERT_TRUE(UI::Click(P(OPTIONS, "PurchaseWithCurrencyButton")));
    engine().RunFrame();
    EXPECT_FALSE(Active(OPTIONS));
    EXPECT_EQ(Text(P(PAY, "HeaderText")), "DO YOU WANT TO PURCHASE THE ZORG LOOTBOX?");
    EXPECT_EQ(Text(P(PAY, "LootboxAmount")), "1X");
    EXPECT_EQ(Text(P(PAY, "CurrencyPrice")), "50");
    // Back hides the payment and shows the options again, so the player can still choose another
    // way to pay.
    ASSERT_TRUE(UI::Click(P(PAY, "BackButton")));
    engine().RunFrame();
    EXPECT_TRUE(Active(OPTIONS)) << "back to the options";
    EXPECT_FALSE(Active(PAY));
}

// The count starts at 1 with the decrease button off, and at 5 the increase button goes off. Both
// limits must hold again when a payment ends and the buttons are given back.
TEST_F(PurchasePopupsTest, TheStepperStaysWithinOneToFive) {
    OpenPayment(Zorg());
    EXPECT_FALSE(Interactable(P(PAY, "DecreaseButton")));
    // Four clicks take the count from 1 to 5, and the price follows as 5 x 50 = 250.
    for (int i = 0; i < 4; ++i) ASSERT_TRUE(UI::Click(P(PAY, "IncreaseButton")));
    EXPECT_EQ(Text(P(PAY, "LootboxAmount")), "5X");
    EXPECT_EQ(Text(P(PAY, "CurrencyPrice")), "250");
    EXPECT_FALSE(Interactable(P(PAY, "IncreaseButton")));
    EXPECT_TRUE(Interactable(P(PAY, "DecreaseButton")));
    // Also after a failed payment.
    server.Script("POST", COINS, Reply(400, R"({"detail":"Not enough coins"})"));
    // 1000 coins cover the 250, so the popup's own coin check passes and the refusal comes from
    // the server.
    SetCoins(1000);
    ASSERT_TRUE(UI::Click(P(PAY, "PurchaseWithCurrencyButton")));
    EXPECT_FALSE(Interactable(P(PAY, "DecreaseButton")));
    ASSERT_TRUE(engine().RunUntil([&] { return Active("Canvas/Spawn/PaymentFailedWarning"); }, 2000));
    // The buttons come back according to the count, not all at once: at 5 the increase button
    // stays off while decrease and purchase work again.
    EXPECT_FALSE(Interactable(P(PAY, "IncreaseButton")));
    EXPECT_TRUE(Interactable(P(PAY, "DecreaseButton")));
    EXPECT_TRUE(Interactable(P(PAY, "PurchaseWithCurrencyButton")));
    EXPECT_EQ(PopupTexts().size(), 1u) << "the platform's error popup";
    ASSERT_TRUE(UI::Click("Canvas/Spawn/PaymentFailedWarning/CloseButton"));
    EXPECT_FALSE(Active("Canvas/Spawn/PaymentFailedWarning"));
}

// The popup compares price times count with the known balance. Too few coins show a warning inside
// the popup and send nothing, while an unknown balance leaves the decision to the server.
TEST_F(PurchasePopupsTest, CoinsAreCheckedOnTheScreenBeforeAnythingIsSent) {
    struct Case {
        std::string name;
        std::optional<int> coins;
        int count;
        bool sent;
    };
    // At 50 each, 2 cost 100 and pass with 120 coins, 3 cost 150 and fail, and 2 pass with exactly
    // 100, so the limit is inclusive. The last case costs 250 with no balance to compare against.
    const std::vector<Case> cases = {
        {"enough", 120, 2, true},
        {"not enough", 120, 3, false},
        {"exactly enough", 100, 2, true},
        {"no coin count", std::nullopt, 5, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetCoins(c.coins);
        // A refusal keeps the payment popup open, so its warning can still be checked after the
        // reply, and no reward popup is left over for the next case.
        server.Script("POST", COINS, Reply(400, R"({"detail":"refused"})"));
        OpenPayment(Zorg());
        // The count starts at 1, so count - 1 clicks reach the wanted number.
        for (int i = 1; i < c.count; ++i) UI::Click(P(PAY, "IncreaseButton"));
        // Requests of earlier cases are still in the total, so each case measures only its own
        // increase.
        const std::size_t before = CoinRequests();
        ASSERT_TRUE(UI::Click(P(PAY, "PurchaseWithCurrencyButton")));
        if (c.sent) {
            // Waiting for the error popup as well as the request makes sure the reply has been
            // handled before the payment popup is destroyed below.
            ASSERT_TRUE(engine().RunUntil(
                [&] { return CoinRequests() == before + 1 && !PopupTexts().empty(); }, 2000));
            EXPECT_EQ(nlohmann::json::parse(RequestsTo(COINS).back().body),
                      nlohmann::json::parse(R"({"tx_type":"shop_item","multiplier":)" +
                                            std::to_string(c.count) + R"(,"shop_item":"uid-Lootbox Zorg"})"));
            EXPECT_FALSE(Active(P(PAY, "NotEnoughCurrencyWarning")));
        } else {
            // Nothing signals that a request was not sent, so a few frames are run to give one the
            // chance to appear.
            engine().RunFrames(3);
            EXPECT_EQ(CoinRequests(), before);
            EXPECT_TRUE(Active(P(PAY, "NotEnoughCurrencyWarning")));
            EXPECT_TRUE(Interactable(P(PAY, "PurchaseWithCurrencyButton")));
        }
        // The next case looks up the same path and waits for the first error text, so both the old
        // payment popup and its messages have to go.
        engine::Object::Destroy(UI::FindObject(PAY));
        ClearPopups();
    }
}

// Follows a successful payment to its end: the payment popup gives way to the reward, the balance
// is read again, and closing the reward fetches the eggs and then the profile.
TEST_F(PurchasePopupsTest, APaidLootboxOpensItsRewardWhichRefreshesEggsThenProfile) {
    server.Script("POST", COINS, Reply(200, "{}"));
    server.Script("GET", USER_DETAILS, Reply(200, R"({"coins":0})"));
    server.Script("GET", "/matches/eggs/", Reply(200, R"({"eggs_available":[]})"));
    server.Script("GET", "/user/profile/", Reply(200, "{}"));
    OpenPayment(Zorg());
    // Buys two, which is why each reward line below starts with 2X.
    UI::Click(P(PAY, "IncreaseButton"));
    ASSERT_TRUE(UI::Click(P(PAY, "PurchaseWithCurrencyButton")));
    EXPECT_FALSE(Interactable(P(PAY, "PurchaseWithCurrencyButton")));
    // Closing stays possible during a payment, although paying a second time does not.
    EXPECT_TRUE(Interactable(P(PAY, "CloseButton")));
    ASSERT_TRUE(engine().RunUntil([&] { return Active("Canvas/Spawn/LootboxRewardPopup"); }, 2000))
        << UI::Dump();
    engine().RunFrame();
    EXPECT_FALSE(Active(PAY));
    const std::string slots = "Canvas/Spawn/LootboxRewardPopup/Slots/";
    EXPECT_EQ(UI::Find<engine::Text>(slots + "Slot0/RewardText").text(),
              "2X <color=#FFFFFF>GOLD FRAME</color>");
    EXPECT_EQ(UI::Find<engine::Text>(slots + "Slot1/RewardText").text(), "2X <color=#FFFFFF>YOMAMMA</color>");
    EXPECT_EQ(UI::Find<engine::Text>(slots + "Slot2/RewardText").text(), "2X <color=#FFFFFF>HOVEYE</color>");

    // The balance request has to be over before the count is taken, or it could be counted among
    // the two requests that closing the reward sends.
    ASSERT_TRUE(engine().RunUntil([&] { return Coins() == 0; }, 2000)) << "the balance read again";
    const std::size_t before = server.RequestCount();
    ASSERT_TRUE(UI::Click("Canvas/Spawn/LootboxRewardPopup/CloseButton"));
    ASSERT_TRUE(engine().RunUntil([&] { return server.RequestCount() == before + 2; }, 2000));
    EXPECT_EQ(Sent(before), (std::vector<std::string>{"GET /matches/eggs/", "GET /user/profile/"}));
    EXPECT_TRUE(WaitFor(profiles, 1));
    EXPECT_EQ(eggs, 1);
}

// Transaction events carry only a type and reach any popup that listens. The payment popup must
// therefore react only while it is paying, and only to a shop item outcome.
TEST_F(PurchasePopupsTest, APopupHearsOnlyItsOwnPaymentsOutcome) {
    SetCoins(1000);
    ScriptedReply slow = Reply(200, "{}");
    // The delay keeps the payment running long enough for the other outcomes to be raised by hand
    // before the real one arrives.
    slow.delay = std::chrono::milliseconds(200);
    server.Script("POST", COINS, slow);
    // 900 differs from the 950 that subtracting the price from 1000 would give, so the final
    // balance can only come from this reply.
    server.Script("GET", USER_DETAILS, Reply(200, R"({"coins":900})"));
    OpenPayment(Zorg());
    // Not paying: nothing of any type moves it.
    TransactionEvents::OnTransactionSucceededInvoke(Type::TX_TYPE_SHOP_ITEM);
    TransactionEvents::OnTransactionFailedInvoke(Type::TX_TYPE_SHOP_ITEM);
    engine().RunFrame();
    EXPECT_TRUE(Active(PAY));
    EXPECT_FALSE(Active("Canvas/Spawn/PaymentFailedWarning"));

    ASSERT_TRUE(UI::Click(P(PAY, "PurchaseWithCurrencyButton")));
    // Another payment's outcomes while this one runs.
    TransactionEvents::OnTransactionFailedInvoke(Type::TX_TYPE_SEASON_PASS);
    TransactionEvents::OnTransactionFailedInvoke(Type::TX_TYPE_COINS_PACK);
    TransactionEvents::OnTransactionSucceededInvoke(Type::TX_TYPE_INCUBATOR_SLOT);
    engine().RunFrame();
    EXPECT_TRUE(Active(PAY));
    EXPECT_FALSE(Active("Canvas/Spawn/PaymentFailedWarning"));
    EXPECT_FALSE(Interactable(P(PAY, "PurchaseWithCurrencyButton"))) << "its own payment still runs";
    ASSERT_TRUE(engine().RunUntil([&] { return Active("Canvas/Spawn/LootboxRewardPopup"); }, 2000));
    EXPECT_TRUE(engine().RunUntil([&] { return Coins() == 900; }, 2000)) << "the balance read again";
}

// The payment outlives its popup: the request is still answered after the close, and the failure
// is reported by the platform's error popup instead of the payment's own warning.
TEST_F(PurchasePopupsTest, AClosedPopupIsNotTouchedByItsPaymentsOutcome) {
    SetCoins(1000);
    ScriptedReply slow = Reply(400, R"({"detail":"refused"})");
    // Leaves time to close the popup and run a frame before the refusal arrives.
    slow.delay = std::chrono::milliseconds(200);
    server.Script("POST", COINS, slow);
    OpenPayment(Zorg());
    ASSERT_TRUE(UI::Click(P(PAY, "PurchaseWithCurrencyButton")));
    ASSERT_TRUE(UI::Click(P(PAY, "CloseButton")));
    engine().RunFrame();
    EXPECT_FALSE(UI::TryFindObject(PAY));
    ASSERT_TRUE(engine().RunUntil([&] { return !PopupTexts().empty(); }, 2000))
        << "the platform still reports";
    EXPECT_FALSE(UI::TryFindObject("Canvas/Spawn/PaymentFailedWarning"));
}

// A running payment turns the buttons off, so buttons that stay on, together with a request count
// of zero, show that this click started none.
TEST_F(PurchasePopupsTest, TheSecondTokenStartsNothingOnTheAppStorePlatforms) {
    OpenPayment(Zorg());
    ASSERT_TRUE(UI::Click(P(PAY, "PurchaseWithKWLTButton")));
    engine().RunFrames(2);
    EXPECT_TRUE(Interactable(P(PAY, "PurchaseWithCurrencyButton")));
    EXPECT_TRUE(Interactable(P(PAY, "IncreaseButton")));
    EXPECT_EQ(server.RequestCount(), 0u);
}

// The uid is what the payment names as the item, so an empty one is caught before any request. The
// popup must not stay in its paying state afterwards, or its buttons would remain off.
TEST_F(PurchasePopupsTest, ALootboxWithoutUidIsRefusedWithAnErrorAndTheButtonsStayUsable) {
    ShopItem item = Zorg();
    item.Uid.clear();
    OpenPayment(item);
    ASSERT_TRUE(UI::Click(P(PAY, "PurchaseWithCurrencyButton")));
    engine().RunFrames(3);
    EXPECT_EQ(PopupTexts(), (std::vector<std::string>{PurchaseLootboxPopup::ERROR_NO_ITEM}));
    EXPECT_FALSE(UI::Find<PurchaseLootboxPopup>(PAY).IsPaying());
    for (const char* button : {"PurchaseWithCurrencyButton", "IncreaseButton"})
        EXPECT_TRUE(Interactable(P(PAY, button))) << button;
    EXPECT_EQ(CoinRequests(), 0u);
}

// A discount the player chose prices the lootbox; paying creates it on the server first, and the
// payment follows. A discount the server refuses is shown and nothing is paid.
TEST_F(PurchasePopupsTest, AChosenDiscountPricesTheLootboxAndIsCreatedBeforeThePayment) {
    constexpr char CREATE[] = "/shop/discounts/mobile/create/";
    const ShopItem item = Zorg();
    // A reference to the live cache, so the later size checks see what the popup has done to it.
    auto& cached = LocalDataStorage::Instance()->CachedAPIData->DiscountData;

    // 45 is the reduced price of one lootbox and 50 the coins spent on the discount, which the
    // create request sends. It is recorded before the popup opens, so the first price shown is
    // already 45 and two cost 90.
    DiscountLootboxPopup::RecordDiscount(item.Uid, 45.0f, 50);
    server.Script("POST", CREATE, Reply(400, R"({"detail":"Not enough coins for the discount"})"));
    OpenPayment(item);
    EXPECT_EQ(Text(P(PAY, "CurrencyPrice")), "45");
    UI::Click(P(PAY, "IncreaseButton"));
    EXPECT_EQ(Text(P(PAY, "CurrencyPrice")), "90");
    ASSERT_TRUE(UI::Click(P(PAY, "PurchaseWithCurrencyButton")));
    ASSERT_TRUE(engine().RunUntil([&] { return !PopupTexts().empty(); }, 200));
    EXPECT_EQ(PopupTexts(), (std::vector<std::string>{"Not enough coins for the discount"}));
    EXPECT_TRUE(Interactable(P(PAY, "PurchaseWithCurrencyButton")));
    EXPECT_EQ(CoinRequests(), 0u) << "nothing paid";
    // A refused discount stays in the cache, so the next click can try the same one again.
    EXPECT_EQ(cached.size(), 1u) << "the discount is still chosen";

    server.Script(
        "POST", CREATE,
        Reply(200, R"({"success":true,"spend_coins":50,"discount_id":"d-1","discount_percentage":10})"));
    server.Script("POST", COINS, Reply(200, R"({"detail":"Payment accepted"})"));
    server.Script("GET", USER_DETAILS, Reply(200, R"({"coins":10})"));
    // Second attempt from the same popup, with the count still at 2. This time the discount is
    // accepted and the payment follows without another click.
    ASSERT_TRUE(UI::Click(P(PAY, "PurchaseWithCurrencyButton")));
    ASSERT_TRUE(engine().RunUntil([&] { return CoinRequests() == 1; }, 200));
    const auto creates = RequestsTo(CREATE);
    // One create from the refused attempt and one from the accepted attempt. The last one is
    // examined.
    ASSERT_EQ(creates.size(), 2u);
    const auto body = nlohmann::json::parse(creates.back().body);
    EXPECT_EQ(body["coins"], 50.0);
    EXPECT_EQ(body["shop_item_uid"], item.Uid);
    const auto paid = nlohmann::json::parse(RequestsTo(COINS)[0].body);
    EXPECT_EQ(paid["shop_item"], item.Uid);
    // The payment carries the item and the count but not the price of 90 that the popup shows.
    EXPECT_EQ(paid["multiplier"], 2);
    const auto paths = Paths();
    EXPECT_LT(std::find(paths.begin(), paths.end(), std::string(CREATE)) - paths.begin(),
              std::find(paths.begin(), paths.end(), std::string(COINS)) - paths.begin());
    EXPECT_TRUE(cached.empty()) << "used up";
    // The payment to its end: the balance read again.
    EXPECT_TRUE(engine().RunUntil([&] { return Coins() == 10; }, 2000));
    engine().RunFrames(5);
}

// Opens the options twice, without and then with a recorded discount, to show that the price and
// the discount popup both follow the cache.
TEST_F(PurchasePopupsTest, TheOptionsPopupShowsTheDiscountAndLeadsToTheDiscountPopup) {
    const ShopItem item = Zorg();
    auto& options = Make<OptionsToPurchaseLootboxPopup>(OptionsToPurchaseLootboxPopup::TEMPLATE_NAME);
    options.Init(nullptr, item, &UI::FindObject(SPAWN));
    engine().RunFrame();
    EXPECT_EQ(Text(P(OPTIONS, "CurrencyPrice")), "50");
    ASSERT_TRUE(UI::Click(P(OPTIONS, "DiscountButton")));
    engine().RunFrame();
    EXPECT_FALSE(Active(OPTIONS));
    ASSERT_TRUE(Active("Canvas/Spawn/DiscountLootboxPopup"));
    EXPECT_EQ(Text("Canvas/Spawn/DiscountLootboxPopup/HeaderText"),
              "DO YOU WANT TO PURCHASE THE ZORG LOOTBOX?");
    // Closed so that the second round finds its own discount popup under the same path.
    UI::Find<DiscountLootboxPopup>("Canvas/Spawn/DiscountLootboxPopup").Close();
    engine().RunFrame();

    DiscountLootboxPopup::RecordDiscount(item.Uid, 45.0f, 50);
    // A new options popup is made after the recording and shows 45 in place of 50.
    auto& again = Make<OptionsToPurchaseLootboxPopup>(OptionsToPurchaseLootboxPopup::TEMPLATE_NAME);
    again.Init(nullptr, item, &UI::FindObject(SPAWN));
    engine().RunFrame();
    EXPECT_EQ(Text(P(OPTIONS, "CurrencyPrice")), "45");
    ASSERT_TRUE(UI::Click(P(OPTIONS, "DiscountButton")));
    engine().RunFrame();
    EXPECT_EQ(Text("Canvas/Spawn/DiscountLootboxPopup/LootboxPrice"), "45")
        << "opened with the chosen discount";
}

// Covers both ways of selling packs: by count when there is no transaction platform, and one
// product at a time when there is one.
TEST_F(PurchasePopupsTest, CoinPackPopupsPriceTheCountAndEndWithThePurchase) {
    CoinPackItem pack;
    pack.Uid = "currency_pack_260";
    pack.Name = "Pile of Coins";
    pack.Price = 1.5f;
    pack.Amount = 370;
    // Shown as "+1.000 FREE", with a dot between the thousands.
    pack.FreeAmount = 1000;
    pack.StoreId = "currency_pack_260";
    // Opens the pack's payment popup through its options. It runs again after the platform
    // changes, because the new popup has to take its count limit from the platform in place.
    auto openPack = [&] {
        auto& options = Make<OptionsToPurchaseCoinPack>(OptionsToPurchaseCoinPack::TEMPLATE_NAME);
        options.Init(nullptr, pack, &UI::FindObject(SPAWN));
        EXPECT_EQ(Text("Canvas/Spawn/OptionsToPurchaseCoinPack/CoinPackPrice"), "1.5$ GLIMB");
        EXPECT_EQ(Text("Canvas/Spawn/OptionsToPurchaseCoinPack/CoinPackFreeAmount"), "+1.000 FREE");
        ASSERT_TRUE(UI::Click("Canvas/Spawn/OptionsToPurchaseCoinPack/BuyButton"));
        engine().RunFrame();
    };

    // Where no app store sells the packs, the count prices several.
    TransactionManager::SetInstance(nullptr);
    openPack();
    // Two clicks take the count from 1 to 3, and 3 x 1.5 gives the 4.5 shown.
    UI::Click(P(PACK, "IncreaseButton"));
    UI::Click(P(PACK, "IncreaseButton"));
    EXPECT_EQ(Text(P(PACK, "CoinPackAmount")), "3X");
    EXPECT_EQ(Text(P(PACK, "CoinPackPrice")), "4.5$ GLIMB");
    UI::Find<PurchaseCoinsPackPopUp>(PACK).Close();
    engine().RunFrame();

    // An app-store purchase buys one product: the popup shows and prices exactly one.
    TransactionManager::SetInstance(platform());
    openPack();
    EXPECT_EQ(Text(P(PACK, "CoinPackAmount")), "1X");
    EXPECT_FALSE(Interactable(P(PACK, "IncreaseButton")));
    // A click on a disabled button reports false and leaves the count at 1.
    EXPECT_FALSE(UI::Click(P(PACK, "IncreaseButton")));
    EXPECT_EQ(Text(P(PACK, "CoinPackAmount")), "1X");
    EXPECT_EQ(Text(P(PACK, "CoinPackPrice")), "1.5$ GLIMB");

    // On the app-store platform the purchase ends with the store, whatever the outcome.
    store().ScriptNextPurchase({platform::purchasing::PurchaseOutcome::Cancel});
    ASSERT_TRUE(UI::Click(P(PACK, "PurchaseButton")));
    EXPECT_FALSE(Interactable(P(PACK, "PurchaseButton")));
    EXPECT_TRUE(Interactable(P(PACK, "CloseButton")));
    ASSERT_TRUE(engine().RunUntil([&] { return Interactable(P(PACK, "PurchaseButton")); }, 20));
    EXPECT_EQ(store().InitiatedPurchases(), (std::vector<std::string>{"currency_pack_260"}));
    EXPECT_FALSE(Interactable(P(PACK, "IncreaseButton"))) << "still one after the purchase ended";

    // A wallet-style outcome of its own type opens the reward: one pack of 370 coins.
    auto& popup = UI::Find<PurchaseCoinsPackPopUp>(PACK);
    // A pending purchase leaves the popup paying, which lets the test raise the outcomes itself.
    // The shop item success is ignored and the coin pack success closes the popup.
    store().ScriptNextPurchase({platform::purchasing::PurchaseOutcome::Pending});
    ASSERT_TRUE(UI::Click(P(PACK, "PurchaseButton")));
    ASSERT_TRUE(popup.IsPaying());
    TransactionEvents::OnTransactionSucceededInvoke(Type::TX_TYPE_SHOP_ITEM);
    EXPECT_TRUE(Active(PACK));
    TransactionEvents::OnTransactionSucceededInvoke(Type::TX_TYPE_COINS_PACK);
    engine().RunFrame();
    EXPECT_FALSE(Active(PACK));
    // The amount is 1 x 370; the 1000 free coins are not added to it.
    EXPECT_EQ(Text("Canvas/Spawn/CoinPackRewardPopup/CoinsAmount"), "370 GLIMB-X");
    engine().RunFrames(3);
    EXPECT_EQ(server.RequestCount(), 0u) << "the coin-pack reward sends nothing";
}

}  // namespace
}  // namespace vxc::testing
