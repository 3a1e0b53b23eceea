// The staking-points discount popup on the manual clock, driven as a player would: the wallet's
// points as the upper limit, hostile typed numbers, the hold-to-repeat stepper, the debounced
// estimate, failing estimates that leave the price alone, and confirming through the notice.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "core/bridge/HostPageBridge.h"
#include "core/bridge/PlatformBridgeManager.h"
#include "core/persistence/UserSettingsData.h"
#include "engine/ui/InputField.h"
#include "store/DiscountLootboxPopup.h"
#include "store/DiscountNoticePopup.h"
#include "store/HoldButton.h"
#include "store/OptionsToPurchaseLootboxPopup.h"
#include "tests/store/ScreenFixture.h"

namespace vxc::testing {
namespace {

using engine::UI;
using Json = nlohmann::json;

// The paths below are built from this one while statics are initialised, in the order written, so
// it has to stay first.
const std::string POPUP = "Canvas/Spawn/DiscountLootboxPopup";
const std::string SECTION = POPUP + "/NewDiscountSection";
const std::string FIELD = SECTION + "/StakingPtsAmount";
const std::string INCREASE = SECTION + "/IncreaseButton";
const std::string DECREASE = SECTION + "/DecreaseButton";
const std::string PRICE = POPUP + "/LootboxPrice";
const std::string PURCHASE = POPUP + "/PurchaseButton";
constexpr char POINTS[] = "/shop/discounts/points-available/";
constexpr char ESTIMATE[] = "/shop/discounts/mobile/estimate/";

class DiscountPopupTest : public ScreenFixture {
protected:
    // Puts a scripted host page behind the platform bridge, so a test decides when the wallet
    // address arrives. Each test starts with an estimate of 42, which differs from the lootbox's
    // own 50, so the price on show tells which of the two is in use.
    DiscountPopupTest() {
        auto& web = engine::GameObject::Create("HostPage");
        _page = &web.AddComponent<HostPageBridge>();
        web.AddComponent<PlatformBridgeManager>().SetMobileBridge(engine::Ref<PlatformBridge>(_page));
        engine().RunFrame();
        server.Script("POST", ESTIMATE, Reply(200, R"({"amount":42.0})"));
    }

    // The popup for a lootbox of 50 coins; with `points`, the page gives the wallet and the server
    // says it holds that many.
    DiscountLootboxPopup& Open(std::optional<double> points = std::nullopt, bool useDiscount = false,
                               float discountedPrice = 0, double discountPoints = 0) {
        // Counted before Init because a test may open several popups on the same page; each has to
        // ask for the address once more.
        const int asked = _page->RequestCount("RequestUserAddress");
        auto& popup = Make<DiscountLootboxPopup>(DiscountLootboxPopup::TEMPLATE_NAME);
        popup.Init(Item("Lootbox Zorg", {}), &UI::FindObject(SPAWN), useDiscount, discountedPrice,
                   discountPoints);
        EXPECT_EQ(_page->RequestCount("RequestUserAddress"), asked + 1);
        if (points) {
            // The reply has to be in place before the address is answered, since that answer sets
            // off the points request.
            server.Script("POST", POINTS, Reply(200, R"({"points":)" + Json(*points).dump() + "}"));
            const std::size_t checks = RequestsTo(POINTS).size();
            _page->AnswerUserAddress("0xwallet");
            // Waiting for the request first matters when the points equal the starting limit: with
            // 100, the limit check below would hold before anything was asked.
            EXPECT_TRUE(engine().RunUntil([&] { return RequestsTo(POINTS).size() > checks; }, 2000));
            EXPECT_TRUE(
                engine().RunUntil([&] { return popup.UpperLimit() == static_cast<int>(*points); }, 2000));
        }
        return popup;
    }
    // The player replaces the field's text and leaves the field.
    static void TypeNumber(const std::string& text) {
        // Cleared without notifying, so the popup hears only of the text typed next and not of an
        // empty field in between.
        UI::Find<engine::InputField>(FIELD).SetTextWithoutNotify("");
        UI::Type(FIELD, text);
    }
    // At a limit the button component itself is switched off, so this reads enabled and not
    // interactable.
    static bool Enabled(const std::string& path) { return UI::Find<HoldButton>(path).enabled(); }
    // Sends the pointer down only, so the button counts as held until Release; the result tells
    // whether the event was taken.
    static bool Press(const std::string& path) { return UI::Send(path, engine::PointerEventType::Down); }
    static bool Release(const std::string& path) { return UI::Send(path, engine::PointerEventType::Up); }
    std::vector<RecordedRequest> Estimates() const { return RequestsTo(ESTIMATE); }
    // Closes the error popups only, as the player would.
    void CloseErrors() {
        engine::GameObject& spawn = UI::FindObject(SPAWN);
        // The index moves on after each Destroy, so this relies on the children staying in place
        // until the frame below.
        for (int i = 0; i < spawn.childCount(); ++i)
            if (spawn.GetChild(i).GetComponent<ErrorPopup>()) engine::Object::Destroy(spawn.GetChild(i));
        engine().RunFrame();
    }

    // Borrowed from the HostPage object, which owns the component.
    HostPageBridge* _page = nullptr;
};

TEST_F(DiscountPopupTest, TypedNumbersStayWithinTheLimitsWhateverIsTyped) {
    auto& popup = Open(120);
    ASSERT_EQ(popup.UpperLimit(), 120);
    EXPECT_EQ(Json::parse(RequestsTo(POINTS).at(0).body), Json::parse(R"({"wallet_address":"0xwallet"})"));
    // Knowing the points lifts the choice from its starting 0 to the lower limit, 1.
    EXPECT_EQ(popup.CurrentStakingPoints(), 1);
    EXPECT_EQ(Text(FIELD), "1");

    struct Case {
        std::string typed;
        int points;
    };
    // The rows run in order on one popup, so each starts from the number the row before left: the
    // empty text keeps 37 only because 37 came first. Numbers outside 1 to 120 are pulled to the
    // nearer limit, even those too long for a 64-bit integer.
    const std::vector<Case> cases = {
        {"37", 37},
        {"", 37},  // a cleared field keeps the number
        {"250", 120},
        {"-5", 1},
        {"abc", 1},
        {"12.5", 1},
        {"99999999999999999999999", 120},
        {"-99999999999999999999999", 1},
        {"120", 120},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("typed '" + c.typed + "'");
        TypeNumber(c.typed);
        EXPECT_EQ(popup.CurrentStakingPoints(), c.points);
        EXPECT_EQ(Text(FIELD), std::to_string(c.points));
        // Each button is off only at its own limit: at 120 the increase, at 1 the decrease, and at
        // 37 neither.
        EXPECT_EQ(Enabled(INCREASE), c.points < 120);
        EXPECT_EQ(Enabled(DECREASE), c.points > 1);
    }
    // Empty text reads as no number at all, which is how a cleared field can leave the choice
    // alone.
    EXPECT_EQ(DiscountLootboxPopup::ReadTypedPoints("", 1), std::nullopt);
}

TEST_F(DiscountPopupTest, HoldingTheIncreaseStepsAtOnceThenRepeatsUntilTheUpperLimitTurnsItOff) {
    // With frames of 0.025 s the windows below are whole frames: 0.95 s is 38 and 0.075 s is 3.
    clock().SetFrameStep(0.025);
    auto& popup = Open(5);
    ASSERT_EQ(popup.UpperLimit(), 5);
    ASSERT_EQ(popup.CurrentStakingPoints(), 1);
    EXPECT_FALSE(Enabled(DECREASE)) << "at the lower limit";

    ASSERT_TRUE(Press(INCREASE));
    EXPECT_EQ(popup.CurrentStakingPoints(), 2);
    // The first step came with the press itself; the next is due only after a full second of
    // holding.
    engine().RunFor(0.95);
    EXPECT_EQ(popup.CurrentStakingPoints(), 2);
    engine().RunFor(0.075);  // 1 s held
    EXPECT_EQ(popup.CurrentStakingPoints(), 3);
    // Past the first second the repeat is much faster: each further window of three frames brings
    // one more step, up to the limit of 5.
    engine().RunFor(0.075);
    EXPECT_EQ(popup.CurrentStakingPoints(), 4);
    engine().RunFor(0.075);
    EXPECT_EQ(popup.CurrentStakingPoints(), 5);
    EXPECT_FALSE(Enabled(INCREASE));
    // Reaching the limit ends the hold although no pointer up has been sent yet.
    EXPECT_FALSE(UI::Find<HoldButton>(INCREASE).isHolding);
    engine().RunFor(0.5);
    EXPECT_EQ(popup.CurrentStakingPoints(), 5);
    Release(INCREASE);

    // Released before the repeat: one step only.
    ASSERT_TRUE(Press(DECREASE));
    engine().RunFor(0.5);
    Release(DECREASE);
    // Runs well past the 1 s mark, so a repeat left over from the hold would show as 3 or less.
    engine().RunFor(1.5);
    EXPECT_EQ(popup.CurrentStakingPoints(), 4);
    EXPECT_EQ(Text(FIELD), "4");
    // The steps all settle into one price again once the estimate for the last number is in.
    EXPECT_TRUE(engine().RunUntil([&] { return Text(PRICE) == "42"; }, 2000));
}

TEST_F(DiscountPopupTest, ThreeChangesWithinTwoSecondsSendOneEstimateForTheLastNumber) {
    // No wallet (as on the phone): the limits stay 1 to 100 and the choice starts at 0.
    auto& popup = Open();
    EXPECT_EQ(Text(PRICE), "50");
    EXPECT_FALSE(Interactable(PURCHASE));
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(Press(INCREASE));
        Release(INCREASE);
        // Each change replaces the price at once, long before a request is sent.
        EXPECT_EQ(Text(PRICE), DiscountLootboxPopup::CALCULATING_TEXT);
        // Presses fall at 0, 0.5 and 1.0 s, and each starts the 2 s wait anew. The loop ends at
        // 1.5 s, so the estimate is due at about 3.0 s.
        engine().RunFor(0.5);
    }
    engine().RunFor(1.4);  // 1.9 s after the last change
    EXPECT_TRUE(Estimates().empty());
    ASSERT_TRUE(engine().RunUntil([&] { return Text(PRICE) == "42"; }, 2000));
    // One request carrying 3 coins shows that the waits for 1 and 2 were dropped and not merely
    // delayed.
    ASSERT_EQ(Estimates().size(), 1u);
    EXPECT_EQ(Json::parse(Estimates()[0].body),
              Json::parse(R"({"coins":3.0,"shop_item_uid":"uid-Lootbox Zorg"})"));
    EXPECT_TRUE(Interactable(PURCHASE));
    EXPECT_EQ(popup.EstimatedPrice(), 42.0f);
    EXPECT_TRUE(Enabled(INCREASE));
    EXPECT_TRUE(Enabled(DECREASE));
    EXPECT_TRUE(UI::Find<engine::InputField>(FIELD).interactable());
}

TEST_F(DiscountPopupTest, AFailingEstimateShowsAnErrorAndLeavesThePriceAsItWas) {
    auto& popup = Open(10);
    // Opening with points already moves the choice to 1, and that change alone brings the first
    // estimate. The cases below therefore start from a good price of 42 and one recorded request.
    ASSERT_TRUE(engine().RunUntil([&] { return Text(PRICE) == "42"; }, 2000));
    ASSERT_EQ(Estimates().size(), 1u);

    struct Case {
        std::string name;
        ScriptedReply reply;
        std::string popup;
    };
    ScriptedReply dropped = Reply(200, "");
    // The connection ends before a reply is sent, so the status 200 above never reaches the popup.
    dropped.drop = ScriptedReply::Drop::BeforeReply;
    // The last field is a part of the expected message. The first case fails although its status
    // is 200, because the body is not JSON.
    const std::vector<Case> cases = {
        {"a gateway's plain-text page", Reply(200, "<html>502 Bad Gateway</html>"),
         DiscountLootboxPopup::ERROR_ESTIMATE_FAILED},
        {"a refused estimate", Reply(502, "Bad Gateway"), "502"},
        {"no reply at all", dropped, "Empty reply"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Leftover errors would satisfy the wait below too early and break the check for exactly
        // one popup.
        CloseErrors();
        server.Script("POST", ESTIMATE, c.reply);
        const std::size_t sent = Estimates().size();
        ASSERT_TRUE(Press(INCREASE));
        Release(INCREASE);
        // The request count proves that the estimate was sent for this press; the popup and the
        // restored price prove that its failure was handled.
        ASSERT_TRUE(engine().RunUntil(
            [&] { return Estimates().size() > sent && !PopupTexts().empty() && Text(PRICE) == "42"; }, 3000))
            << Text(PRICE);
        ASSERT_EQ(PopupTexts().size(), 1u) << ::testing::PrintToString(PopupTexts());
        EXPECT_NE(PopupTexts()[0].find(c.popup), std::string::npos) << PopupTexts()[0];
        // The old price stays on show but cannot be bought with: in the first case the choice has
        // moved from 1 to 2, and 42 was the estimate for 1.
        EXPECT_EQ(popup.EstimatedPrice(), 42.0f);
        EXPECT_FALSE(Interactable(PURCHASE)) << "no estimate for this number";
        // The choice goes from 1 to 4 over the three cases, inside the limits of 1 and 10, so
        // neither button may be off.
        EXPECT_TRUE(Enabled(INCREASE));
        EXPECT_TRUE(Enabled(DECREASE));
        EXPECT_TRUE(UI::Find<engine::InputField>(FIELD).interactable());
    }

    // A points check that faults leaves the limits as they were.
    CloseErrors();
    server.Script("POST", POINTS, Reply(200, "not json"));
    auto& other = Make<DiscountLootboxPopup>(DiscountLootboxPopup::TEMPLATE_NAME);
    other.Init(Item("Lootbox Zorg", {}), &UI::FindObject(SPAWN), false, 0, 0);
    _page->AnswerUserAddress("0xwallet");
    ASSERT_TRUE(engine().RunUntil([&] { return !PopupTexts().empty(); }, 3000));
    EXPECT_EQ(PopupTexts(), (std::vector<std::string>{DiscountLootboxPopup::ERROR_POINTS_FAILED}));
    // These are the values a popup has without a wallet, so the failed check changed nothing.
    EXPECT_EQ(other.UpperLimit(), 100);
    EXPECT_EQ(other.CurrentStakingPoints(), 0);
}

TEST_F(DiscountPopupTest, ConfirmingGoesThroughTheNoticeUnlessTurnedOffAndKeepsOneDiscountPerLootbox) {
    // A reference into the shared storage, so it shows each change the popups make without being
    // read again.
    auto& cached = LocalDataStorage::Instance()->CachedAPIData->DiscountData;
    Open(10);
    ASSERT_TRUE(engine().RunUntil([&] { return Interactable(PURCHASE); }, 2000));
    ASSERT_TRUE(UI::Click(PURCHASE));
    engine().RunFrame();
    const std::string notice = "Canvas/Spawn/DiscountNoticePopup";
    ASSERT_TRUE(Active(notice));
    EXPECT_FALSE(UI::TryFindObject(POPUP));
    // Opening the notice records nothing yet; the entry is written when the player continues.
    EXPECT_TRUE(cached.empty());

    // Do not show again, continue: stored, recorded, on to the options.
    ASSERT_TRUE(UI::Click(notice + "/RewardsToggle"));
    ASSERT_TRUE(UI::Click(notice + "/ContinueButton"));
    engine().RunFrames(2);
    // Read back through the saved settings, since later popups have to find the choice there.
    EXPECT_TRUE(UserSettingsData::LoadUserSettingsData().DiscountPopupNoticeTurnedOff);
    ASSERT_EQ(cached.size(), 1u);
    EXPECT_EQ(cached[0].ShopItemId, "uid-Lootbox Zorg");
    EXPECT_EQ(cached[0].DiscountedPrice, 42.0f);
    // No number was typed, so the amount is the 1 that the points check set.
    EXPECT_EQ(cached[0].DiscountAmount, 1.0);
    ASSERT_TRUE(Active("Canvas/Spawn/OptionsToPurchaseLootboxPopup"));
    // The options popup finds this lootbox's entry in a list of active discounts.
    ActiveDiscountItem mine, other;
    mine.ItemUid = "uid-Lootbox Zorg";
    mine.DiscountPercentage = 20;
    other.ItemUid = "uid-other";
    auto& options = UI::Find<OptionsToPurchaseLootboxPopup>("Canvas/Spawn/OptionsToPurchaseLootboxPopup");
    // The options popup may be active before its item is filled in, and the lookup below compares
    // against that item.
    ASSERT_TRUE(engine().RunUntil([&] { return options.Item().Uid == mine.ItemUid; }, 100));
    // The other entry stands first and is also the fallback, so the 20 can come only from matching
    // the item's uid.
    EXPECT_EQ(options.GetItem({other, mine}).value_or(other).DiscountPercentage, 20);
    EXPECT_FALSE(options.GetItem({other}).has_value());
    UI::Click("Canvas/Spawn/OptionsToPurchaseLootboxPopup/CloseButton");
    engine().RunFrame();

    // With the notice off, confirming twice leaves one entry, the last.
    for (int points : {3, 4}) {
        Open(10);
        TypeNumber(std::to_string(points));
        // Purchase turns on only once the estimate for the typed number is in, which comes after
        // the 2 s wait.
        ASSERT_TRUE(engine().RunUntil([&] { return Interactable(PURCHASE); }, 2000));
        ASSERT_TRUE(UI::Click(PURCHASE));
        engine().RunFrames(2);
        EXPECT_FALSE(UI::TryFindObject(notice));
        UI::Click("Canvas/Spawn/OptionsToPurchaseLootboxPopup/CloseButton");
        engine().RunFrame();
    }
    ASSERT_EQ(cached.size(), 1u);
    // The entry from the first part and the one for 3 points were replaced in turn, each time
    // under the same item id.
    EXPECT_EQ(cached[0].DiscountAmount, 4.0);
}

TEST_F(DiscountPopupTest, ADiscountAlreadyAppliedIsShownWithItsPointsAndPrice) {
    // The wallet is left unanswered: the applied price and points come from the arguments alone.
    Open(std::nullopt, true, 30, 12);
    // The heading turns the item's name around: Lootbox Zorg becomes ZORG LOOTBOX.
    EXPECT_EQ(Text(POPUP + "/HeaderText"), "DO YOU WANT TO PURCHASE THE ZORG LOOTBOX?");
    EXPECT_EQ(Text(POPUP + "/DiscountAppliedSection/DiscountPoints"), "12 STAKING POINTS");
    EXPECT_EQ(Text(POPUP + "/DiscountAppliedSection/DiscountedPrice"), "YOUR CURRENT PRICE: 30");
    EXPECT_FALSE(Active(SECTION));
    // The applied price stands here instead of the lootbox's own 50.
    EXPECT_EQ(Text(PRICE), "30");

    // The notice's back button opens a fresh popup without it.
    auto& notice = Make<DiscountNoticePopup>(DiscountNoticePopup::TEMPLATE_NAME);
    notice.Init(Item("Lootbox Zorg", {}), &UI::FindObject(SPAWN), 30, "0xwallet", 12);
    UI::Click("Canvas/Spawn/DiscountNoticePopup/BackButton");
    engine().RunFrame();
    EXPECT_FALSE(UI::TryFindObject("Canvas/Spawn/DiscountNoticePopup"));
    // The popup from the start of the test is still open, so the fresh one is the second of that
    // name, index 1. Its price of 50 shows that the discount was not carried over.
    EXPECT_EQ(Text("Canvas/Spawn/DiscountLootboxPopup[1]/LootboxPrice"), "50");
    EXPECT_TRUE(Active("Canvas/Spawn/DiscountLootboxPopup[1]/NewDiscountSection"));
}

}  // namespace
}  // namespace vxc::testing
