// The popups made from their templates and read as the player reads them: the reward popups'
// content, the alien detail popup, and the healing popup following its alien's heal timer.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/screens/AlienDetailPopup.h"
#include "core/screens/AlienHealingPopup.h"
#include "core/screens/BattleArenaRewardScreen.h"
#include "core/screens/ErrorPopup.h"
#include "core/screens/PlainCanvasController.h"
#include "core/screens/ScreenTemplates.h"
#include "core/screens/UserItemRewardPopup.h"
#include "core/timers/TimeSynchronizer.h"
#include "core/timers/TimerManager.h"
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

    static OwnedAlien Alien(const std::string& uid, int healthyTimeout, int unhealthyDuration) {
        OwnedAlien alien;
        alien.Name = "Yomamma";
        alien.AlienUID = uid;
        alien.IsHealthy = healthyTimeout > 0 ? "false" : "true";
        alien.HealthyTimeout = healthyTimeout;
        alien.UnhealthyDuration = unhealthyDuration;
        alien.SkillPoints = 7;
        return alien;
    }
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

TEST_F(PopupsTest, TheDetailPopupShowsTheAlienAndStaysUntilClosed) {
    auto& popup = Make<AlienDetailPopup>(AlienDetailPopup::TEMPLATE_NAME);
    popup.SetSkillPointsColor({0.0f, 0.5f, 1.0f, 1.0f});
    popup.Init(Alien("a-1", 0, 0));
    engine().RunFor(10.0);

    const char* name = AlienDetailPopup::TEMPLATE_NAME;
    EXPECT_EQ(UI::Find<engine::Image>(Path(name, "Picture")).sprite(), "alien_icon_yomamma");
    EXPECT_EQ(UI::ReadText(Path(name, "NameText")), "YOMAMMA");
    EXPECT_EQ(UI::Find<engine::Text>(Path(name, "SkillPointsText")).text(),
              "SKILL POINTS: <color=#007FFF>7</color>");
    EXPECT_EQ(UI::ReadText(Path(name, "SkillPointsText")), "SKILL POINTS: 7");
    ASSERT_TRUE(UI::Click(Path(name, "CloseButton")));
    engine().RunFrame();
    EXPECT_FALSE(UI::TryFindObject(std::string("Canvas/Spawn/") + name));
}

class HealingPopupTest : public PopupsTest {
protected:
    HealingPopupTest() {
        engine::GameObject& object = engine::GameObject::Create("TimerManager");
        object.AddComponent<TimeSynchronizer>();
        timers = &object.AddComponent<TimerManager>();
    }

    AlienHealingPopup& Open(const OwnedAlien& alien) {
        auto& popup = Make<AlienHealingPopup>(AlienHealingPopup::TEMPLATE_NAME);
        popup.OnTimerEnd.Subscribe([this](const OwnedAlien& healed) { ended.push_back(healed.AlienUID); });
        popup.Init(alien);
        return popup;
    }
    static float Fill() {
        return UI::Find<engine::Image>(Path(AlienHealingPopup::TEMPLATE_NAME, "HealBar")).fillAmount();
    }

    TimerManager* timers = nullptr;
    std::vector<std::string> ended;
};

TEST_F(HealingPopupTest, TheHealTimersEndIsReportedOnceWithTheAlien) {
    OwnedAlien alien = Alien("a-7", 4, 8);
    timers->CreateAlienHealTimers({alien});
    engine().RunFrame();
    Open(alien);
    EXPECT_EQ(UI::ReadText(Path(AlienHealingPopup::TEMPLATE_NAME, "NameText")), "YOMAMMA");
    EXPECT_FLOAT_EQ(Fill(), 0.5f) << UI::Dump();

    engine().RunFor(2.0);
    EXPECT_NEAR(Fill(), 0.75f, 0.13f) << UI::Dump();
    // The timer reaches 0 after about 4 s; its end comes 1 s later.
    engine().RunFor(2.2);
    EXPECT_TRUE(ended.empty());
    engine().RunFor(1.1);
    EXPECT_EQ(ended, std::vector<std::string>{"a-7"});
    engine().RunFor(1.0);
    EXPECT_FLOAT_EQ(Fill(), 0.0f);  // healed: an empty bar

    // Restarting the same timer ends it again, but the popup stopped listening.
    timers->GetTimerById(TimerType::AlienHeal, "a-7")
        ->UpdateTime(engine::DeviceClock::UtcNow() + std::chrono::seconds(1));
    engine().RunFor(3.0);
    EXPECT_EQ(ended, std::vector<std::string>{"a-7"});
}

TEST_F(HealingPopupTest, APopupGoneBeforeTheEndHearsNothing) {
    OwnedAlien alien = Alien("a-8", 2, 10);
    timers->CreateAlienHealTimers({alien});
    engine().RunFrame();
    engine::Ref<AlienHealingPopup> popup(Open(alien));
    ASSERT_TRUE(UI::Click(Path(AlienHealingPopup::TEMPLATE_NAME, "CloseButton")));
    engine().RunFrame();
    ASSERT_FALSE(popup);
    engine().RunFor(5.0);
    EXPECT_TRUE(ended.empty());
    EXPECT_TRUE(timers->GetTimerById(TimerType::AlienHeal, "a-8"));
}

TEST_F(HealingPopupTest, WithoutTimerOrHealingTimeThePopupStillShows) {
    // No timer for this alien, and no healing time to take a share of.
    Open(Alien("a-9", 30, 0));
    engine().RunFor(40.0);
    EXPECT_TRUE(ended.empty());
    EXPECT_FLOAT_EQ(Fill(), 0.0f);
    EXPECT_EQ(UI::ReadText(Path(AlienHealingPopup::TEMPLATE_NAME, "NameText")), "YOMAMMA") << UI::Dump();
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
