// The popups made from their templates and read as the player reads them: the reward popups'
// content and the message popup.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/screens/BattleArenaRewardScreen.h"
#include "core/screens/ErrorPopup.h"
#include "core/screens/PlainCanvasController.h"
#include "core/screens/ScreenTemplates.h"
#include "core/screens/UserItemRewardPopup.h"
#include "engine/GameObject.h"
#include "engine/Templates.h"
#include "engine/ui/UI.h"
#include "tests/core/state/StateFixture.h"

namespace vxc {
namespace {

using engine::UI;

class PopupsTest : public testing::StateFixture {
protected:
    PopupsTest() {
        ScreenTemplates::Register();
        engine::Templates::Instantiate(PlainCanvasController::TEMPLATE_NAME);
    }

    template <class P>
    P& Make(const char* templateName) {
        engine::GameObject* object =
            engine::Templates::Instantiate(templateName, &UI::FindObject("Canvas/Spawn"));
        if (!object || !object->GetComponent<P>()) throw std::runtime_error("no popup made");
        return *object->GetComponent<P>();
    }
    static std::string Path(const char* templateName, const std::string& child) {
        return std::string("Canvas/Spawn/") + templateName + "/" + child;
    }
    static bool Visible(const std::string& path) { return UI::FindObject(path).activeInHierarchy(); }
};

TEST_F(PopupsTest, AShopRewardShowsItsItemUntilAcknowledged) {
    auto& popup = Make<UserItemRewardPopup>(UserItemRewardPopup::TEMPLATE_NAME);
    ShopReward reward;
    reward.Uid = "reward-1";
    reward.ShopItem.Title = "Rare Lootbox";
    popup.Init(reward);
    engine().RunFor(10.0);

    const char* name = UserItemRewardPopup::TEMPLATE_NAME;
    EXPECT_EQ(UI::ReadText(Path(name, "ReceivedText")), "RARE LOOTBOX") << UI::Dump();
    EXPECT_EQ(UI::ReadText(Path(name, "CountText")), "1");
    EXPECT_EQ(UI::Find<engine::Image>(Path(name, "Icon")).sprite(), "shop_rare lootbox");
    EXPECT_EQ(popup.Reward().Uid, "reward-1");

    ASSERT_TRUE(UI::Click(Path(name, "AcknowledgeButton")));
    engine().RunFrame();
    EXPECT_FALSE(UI::TryFindObject(std::string("Canvas/Spawn/") + name)) << UI::Dump();
}

TEST_F(PopupsTest, AnArenaRewardHidesWhatItDoesNotGrant) {
    struct Case {
        int xp, points, commonEggs, betterMythicalEggs;
        bool xpShown, pointsShown, randomShown, betterShown;
    };
    const std::vector<Case> cases = {
        {120, 45, 2, 1, true, true, true, true},
        {0, 45, 0, 3, false, true, false, true},
        {-5, 0, 1, 0, false, false, true, false},
    };
    const char* name = BattleArenaRewardScreen::TEMPLATE_NAME;
    for (const auto& c : cases) {
        auto& popup = Make<BattleArenaRewardScreen>(name);
        BattleArenaRewards rewards;
        rewards.UID = "arena-3";
        rewards.XP = c.xp;
        rewards.Points = c.points;
        rewards.EggsCommonCount = c.commonEggs;
        rewards.EggsBetterMythicalCount = c.betterMythicalEggs;
        popup.Init(rewards);

        SCOPED_TRACE(UI::Dump());
        EXPECT_EQ(Visible(Path(name, "XPText")), c.xpShown);
        EXPECT_EQ(Visible(Path(name, "PointsText")), c.pointsShown);
        EXPECT_EQ(Visible(Path(name, "RandomEggs")), c.randomShown);
        EXPECT_EQ(Visible(Path(name, "BetterEggs")), c.betterShown);
        if (c.xpShown) {
            EXPECT_EQ(UI::ReadText(Path(name, "XPText")), std::to_string(c.xp) + " XP");
        }
        if (c.pointsShown) {
            EXPECT_EQ(UI::ReadText(Path(name, "PointsText")), std::to_string(c.points) + " PTS");
        }
        if (c.randomShown) {
            EXPECT_EQ(UI::ReadText(Path(name, "RandomEggs/Common")), std::to_string(c.commonEggs));
        }
        if (c.betterShown) {
            EXPECT_EQ(UI::ReadText(Path(name, "BetterEggs/Mythical")), std::to_string(c.betterMythicalEggs));
        }
        EXPECT_EQ(popup.ArenaUid(), "arena-3");

        ASSERT_TRUE(UI::Click(Path(name, "ContinueButton")));
        engine().RunFrame();
        EXPECT_FALSE(UI::TryFindObject(std::string("Canvas/Spawn/") + name));
    }
}

TEST_F(PopupsTest, TheMessagePopupClosesThroughItsCloseButton) {
    auto& popup = Make<ErrorPopup>(ErrorPopup::TEMPLATE_NAME);
    popup.CancelAutoHide();
    popup.Init("Something went wrong");
    engine().RunFor(10.0);
    EXPECT_EQ(UI::ReadText("Canvas/Spawn/ErrorPopup/Text"), "Something went wrong");
    ASSERT_TRUE(UI::Click("Canvas/Spawn/ErrorPopup/CloseButton"));
    engine().RunFrame();
    EXPECT_FALSE(UI::TryFindObject("Canvas/Spawn/ErrorPopup"));
}

}  // namespace
}  // namespace vxc
