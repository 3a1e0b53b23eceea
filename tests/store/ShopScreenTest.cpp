// The shop screen as the player sees it: sections and tiles in their order and layout, locks,
// the coin-pack tiles buying through the store, and the way to the lucky wheel.

#include <gtest/gtest.h>

#include "core/state/LocalDataStorage.h"
#include "core/state/ScreenEvents.h"
#include "engine/Log.h"
#include "engine/RectTransform.h"
#include "engine/ui/Image.h"
#include "store/ShopRaritySectionUI.h"
#include "store/ShopScreen.h"
#include "tests/store/ScreenFixture.h"

namespace vxc::testing {
namespace {

using engine::UI;

// Make parents the screen under SPAWN, so the made object is found at this path, and the section
// and tile paths below extend it. A lookup reads the live tree and finds nothing once the screen
// is gone.
constexpr char SHOP[] = "Canvas/Spawn/ShopScreen";

class ShopScreenTest : public ScreenFixture {
protected:
    // The index is the position on screen, not in SetShop's list: the epic section passed first in
    // the sorting test is read back as Section(3).
    static std::string Section(int i) { return std::string(SHOP) + "/Sections/Section" + std::to_string(i); }
    // Row and item count from zero with two items to a row, so the item at position 4 is
    // Row2/Item0.
    static std::string Tile(int section, int row, int item) {
        return Section(section) + "/Rows/Row" + std::to_string(row) + "/Item" + std::to_string(item);
    }
    // Each test calls this before it makes the screen, so the screen finds both records in place.
    // The seasonal XP is the 42 in "XP: 42/100" and the number that item locks compare with.
    static void SetShop(std::vector<ShopRaritySection> sections, int seasonalXP = 0) {
        auto& data = LocalDataStorage::Instance()->GameData;
        data->SetShopRaritySectionData(std::move(sections));
        auto tasks = std::make_shared<DailyTaskData>();
        tasks->SeasonalXP = seasonalXP;
        data->SetDailyTaskData(tasks);
    }
    static ShopRaritySection SectionOf(std::vector<ShopItem> items, int xp = 500) {
        ShopRaritySection section;
        section.XP = xp;
        section.Items = std::move(items);
        return section;
    }
    ShopScreen& OpenShop() {
        auto& shop = Make<ShopScreen>(ShopScreen::TEMPLATE_NAME);
        engine().RunFrames(2);
        return shop;
    }
};

// Six sections go in out of rarity order and four come out. The two common ones differ in XP, 100
// and 150, so a sort that swapped equal rarities would show.
TEST_F(ShopScreenTest, SectionsByRarityThenTheCoinPacks) {
    // Epic (Vixentria), common (Yomamma), rare (Carnalgae), a second common, one without aliens,
    // and one whose alien is no species.
    SetShop({SectionOf({Item("Epic Lootbox", {"Vixentria"})}, 300),
             SectionOf({Item("Emote Zap", {"Yomamma"}), Item("Alpha", {"Yomamma"}), Item("Zap", {"Yomamma"}),
                        Item("Lootbox Emote Zap", {"Yomamma"}), Item("Beta", {"Yomamma"})},
                       100),
             SectionOf({Item("Rare Lootbox", {"carnalgae"})}, 200),
             SectionOf({Item("Second Common", {"Scrat"})}, 150), SectionOf({Item("Empty", {})}),
             SectionOf({Item("Mystery", {"Nobody"})})},
            42);
    // The capture has to exist before the screen opens, because the unknown alien is reported
    // while the sections are built.
    engine::LogCapture log;
    OpenShop();

    EXPECT_EQ(Text(Section(0) + "/RarityHeader"), "COMMON LOOTBOXES") << UI::Dump();
    EXPECT_EQ(Text(Section(0) + "/XPText"), "XP: 42/100");
    EXPECT_EQ(Text(Section(1) + "/RarityHeader"), "COMMON LOOTBOXES");
    EXPECT_EQ(Text(Section(1) + "/XPText"), "XP: 42/150") << "two common sections keep the server's order";
    EXPECT_EQ(Text(Section(2) + "/RarityHeader"), "RARE LOOTBOXES");
    EXPECT_EQ(Text(Section(3) + "/RarityHeader"), "EPIC LOOTBOXES");
    EXPECT_FALSE(UI::TryFindObject(Section(4))) << "empty and unknown sections are not shown";
    // The escapes are the UTF-8 bytes of the curly quotation marks around the alien's name and the
    // item's title.
    EXPECT_TRUE(
        log.Contains("Unknown alien \xE2\x80\x9CNobody\xE2\x80\x9D in item \xE2\x80\x9CMystery\xE2\x80\x9D."))
        << log.Text();

    // Items by title without "Emote ", emotes after equal keys; rows of two.
    const std::vector<std::string> titles = {"ALPHA", "BETA", "LOOTBOX EMOTE ZAP", "ZAP", "EMOTE ZAP"};
    // "Emote Zap" and "Zap" share the key "Zap". The emote comes first in the input, so finding it
    // last proves the tie-break and not just a stable sort.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(Text(Tile(0, i / 2, i % 2) + "/Name"), titles[i]) << i;
    EXPECT_FALSE(UI::TryFindObject(Tile(0, 2, 1)));
    const auto* rect = UI::FindObject(Section(0)).rectTransform();
    // Five items in rows of two need three rows, the last half full. The single-item section below
    // needs one row on the same fixed 175.
    EXPECT_FLOAT_EQ(rect->sizeDelta().y, 3 * ShopRaritySectionUI::ROW_HEIGHT + 175.0f);
    EXPECT_FLOAT_EQ(UI::FindObject(Section(2)).rectTransform()->sizeDelta().y,
                    ShopRaritySectionUI::ROW_HEIGHT + 175.0f);
    // The tile shows MobilePrice, which Item sets to 50 by default, and not Price, which is 3.
    EXPECT_EQ(Text(Tile(0, 0, 0) + "/CurrencyPrice"), "50");

    // The coin packs last, cheapest first, titles cut before "(".
    const std::string packs = std::string(SHOP) + "/Sections/CurrencySection";
    EXPECT_EQ(Text(packs + "/Header"), "Currency Packs");
    // The cut falls right at the bracket, so the space in front of it stays in the name.
    EXPECT_EQ(Text(packs + "/Rows/Row0/Item0/Name"), "60 Coins ");
    EXPECT_EQ(Text(packs + "/Rows/Row0/Item0/Price"), "0.99 USD");
    EXPECT_EQ(UI::Find<engine::Image>(packs + "/Rows/Row0/Item0/Image").sprite(), "shop_currency_pack_60");
    // The fifth pack has index 4, which is row 2, item 0.
    EXPECT_EQ(Text(packs + "/Rows/Row2/Item0/Name"), "5440 Coins ");
    // The four rarity sections are children 0 to 3, so index 4 puts the packs behind them.
    EXPECT_EQ(UI::FindObject(SHOP + std::string("/Sections")).GetChild(4).name(), "CurrencySection");
}

TEST_F(ShopScreenTest, ASeasonalXPBelowTheItemsLocksIt) {
    // The player has 99 XP: Alpha needs 100 and is locked, Beta needs 99 and is open. The
    // section's own XP is 500, so it plays no part in the lock.
    SetShop({SectionOf({Item("Alpha", {"Yomamma"}, 50, 100), Item("Beta", {"Yomamma"}, 50, 99)})}, 99);
    OpenShop();
    EXPECT_EQ(Text(Tile(0, 0, 0) + "/CurrencyPrice"), "LOCKED");
    EXPECT_TRUE(Active(Tile(0, 0, 0) + "/Locked"));
    EXPECT_FALSE(Interactable(Tile(0, 0, 0) + "/PurchaseButton"));
    EXPECT_EQ(UI::Find<engine::Image>(Tile(0, 0, 0) + "/Image").material(), "Grayscale");
    EXPECT_EQ(Text(Tile(0, 0, 1) + "/CurrencyPrice"), "50") << "XP equal to the player's is open";
    EXPECT_FALSE(Active(Tile(0, 0, 1) + "/Locked"));
    EXPECT_TRUE(Interactable(Tile(0, 0, 1) + "/PurchaseButton"));
}

TEST_F(ShopScreenTest, ACoinPackTileBuysOnceAndTheBalanceFollowsTheServer) {
    // The coin packs come from the store's products, so their section is there even with no rarity
    // sections.
    SetShop({});
    server.Script("POST", GOOGLE_PLAY, Reply(200, "{}"));
    server.Script("GET", USER_DETAILS, Reply(200, R"({"coins":1160})"));
    OpenShop();
    EXPECT_EQ(Text(std::string(SHOP) + "/CoinsAmount"), "100");
    const std::string tile = std::string(SHOP) + "/Sections/CurrencySection/Rows/Row0/Item0";
    ASSERT_TRUE(UI::Click(tile + "/PurchaseButton"));
    EXPECT_TRUE(Active(std::string(SHOP) + "/IAPProgressIndicator"));
    EXPECT_FALSE(UI::Click(tile + "/PurchaseButton")) << "off while cooling down";
    // Enabling the button by hand lets the next tap through to the tile, so its own time check is
    // tested and not only the disabled button.
    UI::Find<engine::Button>(tile + "/PurchaseButton").SetInteractable(true);
    UI::Click(tile + "/PurchaseButton");  // a tap within 3 s is ignored all the same
    // The new balance is the server's 1160, shown with a dot between thousands. Adding the pack's
    // 60 to the old 100 would give 160.
    ASSERT_TRUE(engine().RunUntil([&] { return Text(std::string(SHOP) + "/CoinsAmount") == "1.160"; }, 2000));
    EXPECT_EQ(store().InitiatedPurchases(), (std::vector<std::string>{"currency_pack_60"}));
    EXPECT_FALSE(Active(std::string(SHOP) + "/IAPProgressIndicator"));
    engine().RunFor(3.1);
    EXPECT_TRUE(Interactable(tile + "/PurchaseButton"));
}

TEST_F(ShopScreenTest, WithoutAStoreNoCoinPacksAndWithoutACountNoBalance) {
    // A device without an app store.
    platform::purchasing::Purchasing::SetDeviceStore(nullptr);
    // This replaces the fixture's platform as the manager's instance. Without a device store no
    // StoreController appears, so there is nothing to wait for.
    TransactionManager::SetInstance(AndroidTransactionPlatform::Create(AlienRarityStorage()));
    // A fresh record has no coin count at all, which the screen shows as empty text and not as 0.
    LocalDataStorage::Instance()->PlayerData->SetPlayerOnboardData(std::make_shared<PlayerOnboardData>());
    SetShop({SectionOf({Item("Alpha", {"Yomamma"})})});
    auto& shop = Make<ShopScreen>(ShopScreen::TEMPLATE_NAME);
    engine().RunFrames(3);
    (void)shop;
    EXPECT_FALSE(UI::TryFindObject(std::string(SHOP) + "/Sections/CurrencySection"));
    EXPECT_TRUE(UI::TryFindObject(Section(0)));
    EXPECT_EQ(Text(std::string(SHOP) + "/CoinsAmount"), "");
}

TEST_F(ShopScreenTest, TheLuckyWheelButtonLeavesTheShopAndItsSubscriptions) {
    SetShop({});
    OpenShop();
    // Without this check the two at the end would also pass for a screen that had not subscribed
    // in the first place.
    EXPECT_TRUE(platform()->StorePurchaseEndEvent.HasSubscribers());
    std::vector<GameScreenType> opened;
    engine::Subscription listen(ScreenEvents::OnGameScreenOpened,
                                [&](GameScreenType type) { opened.push_back(type); });
    ASSERT_TRUE(UI::Click(std::string(SHOP) + "/LuckyWheelButton"));
    engine().RunFrame();
    EXPECT_EQ(opened, (std::vector<GameScreenType>{GameScreenType::LuckyWheel}));
    EXPECT_FALSE(UI::TryFindObject(SHOP));
    // The platform outlives the screen, so a subscription left behind would call into a destroyed
    // object.
    EXPECT_FALSE(platform()->StorePurchaseEndEvent.HasSubscribers());
    EXPECT_FALSE(platform()->SuccessfulStoreTransactionEvent.HasSubscribers());
}

}  // namespace
}  // namespace vxc::testing
