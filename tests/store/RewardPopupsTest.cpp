// The reward popups: what a lootbox gave, in order and with counts, the refresh when it goes,
// and the shop reward that is acknowledged to the server.

#include <gtest/gtest.h>

#include "core/screens/LootboxRewardPopup.h"
#include "core/screens/LootboxRewardSlot.h"
#include "core/screens/ScreenManager.h"
#include "core/screens/UserItemRewardPopup.h"
#include "engine/ui/Image.h"
#include "tests/store/ScreenFixture.h"

namespace vxc::testing {
namespace {

using engine::UI;

// Fills reward popups from sample items, reads their slots back as text, and closes them to watch
// the requests that follow. A lootbox reward fetches the eggs and then the profile when it goes.
// The shop reward holds such a lootbox popup inside itself and adds its own acknowledgement and
// profile refresh, so closing it starts two chains side by side. Replies are scripted before the
// click that needs them, and the fixture's profile counter tells when the chains are done.
constexpr char LOOTBOX[] = "Canvas/Spawn/LootboxRewardPopup";
constexpr char USER_ITEM[] = "Canvas/Spawn/UserItemRewardPopup";

class RewardPopupsTest : public ScreenFixture {
protected:
    // Takes the popup's path because the same slots also occur one level deeper, inside the shop
    // reward popup.
    static std::string SlotText(const std::string& popup, int i) {
        return UI::Find<engine::Text>(popup + "/Slots/Slot" + std::to_string(i) + "/RewardText").text();
    }
    // One emote, one trophy and two aliens, with no arena or border, so the trophy directly
    // follows the emote and four slots are filled.
    static ShopItem Mixed() {
        ShopItem item = Item("Starter Lootbox", {"Yomamma", "Hoveye"});
        CollectibleDataBase emote;
        emote.Title = "Wave";
        emote.Key = "emote_wave";
        item.Emotes.push_back(emote);
        TrophyCollectibleData trophy;
        trophy.Title = "Silver Cup";
        trophy.Key = "trophy_cup";
        // The rarity is added to the title, giving "SILVER CUP SILVER", and the slot also gets a
        // rarity image.
        trophy.Rarity = TrophyRarity::Silver;
        item.Trophies.push_back(trophy);
        return item;
    }
};

TEST_F(RewardPopupsTest, ALootboxRewardListsEmotesArenasBordersTrophiesThenAliens) {
    server.Script("GET", "/matches/eggs/", Reply(200, "{}"));
    server.Script("GET", "/user/profile/", Reply(200, "{}"));
    auto& popup = Make<LootboxRewardPopup>(LootboxRewardPopup::TEMPLATE_NAME);
    popup.Init(Mixed(), 2);
    EXPECT_EQ(popup.SlotCount(), 4);
    EXPECT_EQ(SlotText(LOOTBOX, 0), "2X <color=#FFFFFF>WAVE</color>");
    EXPECT_EQ(SlotText(LOOTBOX, 1), "2X <color=#FFFFFF>SILVER CUP SILVER</color>");
    EXPECT_TRUE(UI::TryFindObject(std::string(LOOTBOX) + "/Slots/Slot1/RarityImage"));
    EXPECT_EQ(SlotText(LOOTBOX, 2), "2X <color=#FFFFFF>YOMAMMA</color>");
    EXPECT_EQ(UI::Find<engine::Image>(std::string(LOOTBOX) + "/Slots/Slot2/RewardImage").sprite(),
              "egg_yomamma");
    EXPECT_EQ(SlotText(LOOTBOX, 3), "2X <color=#FFFFFF>HOVEYE</color>");
    // Each channel is scaled to 255 and rounded: 1.0 gives FF, 0.5 gives 127.5 and so 80, and 0.0
    // gives 00. The alpha of 0.2 is left out.
    EXPECT_EQ(LootboxRewardSlot::HexOf({1.0f, 0.5f, 0.0f, 0.2f}), "FF8000");

    int closed = 0;
    popup.OnClosed.Subscribe([&] { ++closed; });
    // The second request waits for the first: the eggs answer slowly.
    ScriptedReply slowEggs = Reply(200, "{}");
    // With the eggs held back for 150 ms, a profile request sent alongside them would show up in
    // the list checked after the first request.
    slowEggs.delay = std::chrono::milliseconds(150);
    server.Script("GET", "/matches/eggs/", slowEggs);
    ASSERT_TRUE(UI::Click(std::string(LOOTBOX) + "/CloseButton"));
    engine().RunFrame();
    EXPECT_EQ(closed, 1);
    ASSERT_TRUE(server.WaitForRequests(1));
    EXPECT_EQ(Sent(), (std::vector<std::string>{"GET /matches/eggs/"})) << "the profile waits for the eggs";
    ASSERT_TRUE(WaitFor(profiles, 1));
    EXPECT_EQ(Sent(), (std::vector<std::string>{"GET /matches/eggs/", "GET /user/profile/"}));
}

TEST_F(RewardPopupsTest, AnItemWithoutCollectiblesListsOnlyItsAliensAndNoItemNothing) {
    auto& popup = Make<LootboxRewardPopup>(LootboxRewardPopup::TEMPLATE_NAME);
    popup.Init(Item("Rare Lootbox", {"Gatear"}), 3);
    EXPECT_EQ(popup.SlotCount(), 1);
    EXPECT_EQ(SlotText(LOOTBOX, 0), "3X <color=#FFFFFF>GATEAR</color>");
    // A null item leaves the slots as they were: the count stays at 1 from the Init before it.
    popup.Init(nullptr, 1);
    EXPECT_EQ(popup.SlotCount(), 1);
}

// Acknowledging closes the popup, sends the PATCH and refreshes the profile, while the lootbox
// popup inside runs its own refresh as it goes.
TEST_F(RewardPopupsTest, AShopRewardIsAcknowledgedThenTheProfileRefreshed) {
    server.Script("PATCH", "/shop/user-items/reward-1/ack/", Reply(200, "{}"));
    server.Script("GET", "/user/profile/", Reply(200, "{}"));
    server.Script("GET", "/matches/eggs/", Reply(200, "{}"));
    auto& popup = Make<UserItemRewardPopup>(UserItemRewardPopup::TEMPLATE_NAME);
    ShopReward reward;
    reward.Uid = "reward-1";
    reward.ShopItem = Item("Rare Lootbox", {"Gatear"});
    popup.Init(reward);
    EXPECT_EQ(Text(std::string(USER_ITEM) + "/ReceivedText"), "RARE LOOTBOX");
    EXPECT_EQ(SlotText(std::string(USER_ITEM) + "/LootboxRewardPopup", 0),
              "1X <color=#FFFFFF>GATEAR</color>");

    ASSERT_TRUE(UI::Click(std::string(USER_ITEM) + "/AcknowledgeButton"));
    // Two profile refreshes are expected, one after the acknowledgement and one at the end of the
    // contents' chain. Waiting for both means the list of requests is complete when it is read.
    ASSERT_TRUE(WaitFor(profiles, 2)) << ::testing::PrintToString(Sent());
    EXPECT_FALSE(UI::TryFindObject(USER_ITEM));
    // The acknowledgement's profile refresh comes after it (the contents' own refresh runs beside
    // it: eggs, then profile).
    const auto sent = Sent();
    const auto ackAt = std::find(sent.begin(), sent.end(), "PATCH /shop/user-items/reward-1/ack/");
    ASSERT_NE(ackAt, sent.end()) << ::testing::PrintToString(sent);
    // The search starts at the acknowledgement, so a profile request sent before it by the
    // contents' chain does not count.
    EXPECT_EQ(std::find(ackAt, sent.end(), "GET /user/profile/") != sent.end(), true);
    const auto ack = RequestsTo("/shop/user-items/reward-1/ack/");
    ASSERT_EQ(ack.size(), 1u);
    EXPECT_TRUE(ack[0].body.empty() || ack[0].body == "{}") << ack[0].body;
    // Only the contents' chain fetches the eggs; the acknowledgement refreshes the profile alone.
    EXPECT_EQ(std::count(sent.begin(), sent.end(), "GET /matches/eggs/"), 1);
    EXPECT_TRUE(PopupTexts().empty());
}

// A refusal still leads to both profile refreshes, and the player sees exactly one error popup.
TEST_F(RewardPopupsTest, ARefusedAcknowledgementShowsItsError) {
    server.Script("PATCH", "/shop/user-items/reward-2/ack/", Reply(500, R"({"detail":"try later"})"));
    server.Script("GET", "/user/profile/", Reply(200, "{}"));
    server.Script("GET", "/matches/eggs/", Reply(200, "{}"));
    auto& popup = Make<UserItemRewardPopup>(UserItemRewardPopup::TEMPLATE_NAME);
    ShopReward reward;
    reward.Uid = "reward-2";
    reward.ShopItem = Item("Rare Lootbox", {"Gatear"});
    popup.Init(reward);
    ASSERT_TRUE(UI::Click(std::string(USER_ITEM) + "/AcknowledgeButton"));
    ASSERT_TRUE(WaitFor(profiles, 2));
    ASSERT_TRUE(engine().RunUntil([&] { return !PopupTexts().empty(); }, 2000));
    EXPECT_EQ(PopupTexts().size(), 1u);
}

}  // namespace
}  // namespace vxc::testing
