// ScreenManager as the client uses it: message popups in the loaded scene's canvas with their
// exact texts (dates at a pinned device offset), and reward popups held back until the main
// menu is in front.

#include <date/date.h>
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/screens/BaseCanvasController.h"
#include "core/screens/ErrorPopup.h"
#include "core/screens/IBattleArenaRewardPopup.h"
#include "core/screens/PlainCanvasController.h"
#include "core/screens/Popup.h"
#include "core/screens/ScreenManager.h"
#include "core/screens/ScreenTemplates.h"
#include "core/screens/UserItemRewardPopup.h"
#include "core/state/LocalDataStorage.h"
#include "core/state/ScreenEvents.h"
#include "engine/DeviceClock.h"
#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "engine/Screen.h"
#include "engine/Templates.h"
#include "engine/ui/Text.h"
#include "engine/ui/UI.h"
#include "menu/MenuCanvasController.h"
#include "tests/core/state/StateFixture.h"

namespace vxc {
namespace {

using namespace std::chrono_literals;
using engine::UI;
using PopupType = ScreenManager::PopupType;

// Path of a popup below the scene's canvas. Popups are looked up by object name under
// Canvas/Spawn, so a test that reads this path relies on no earlier ErrorPopup being left there.
constexpr char POPUP[] = "Canvas/Spawn/ErrorPopup";
// The time colour the tests set: 0.5 rounds up to 0x80.
constexpr engine::Color TIME_COLOR{1.0f, 0.5f, 0.0f, 0.2f};
// TIME_COLOR as the rich-text tags spell it: 1.0 gives FF, 0.5 gives 80 and 0.0 gives 00. The
// alpha of 0.2 does not appear in the tag, so changing it must not change the expected texts.
constexpr char C[] = "FF8000";

// Builds a UTC instant from a calendar day and the minutes since its midnight. Passing 10h gives
// 10:00 UTC, and 13h + 5min gives 13:05 UTC.
std::chrono::system_clock::time_point At(date::sys_days day, std::chrono::minutes time) {
    return std::chrono::system_clock::time_point(day + time);
}

class ScreenManagerTest : public testing::StateFixture {
protected:
    // The templates are registered first because the scene builders below instantiate their
    // canvases by template name. No scene is loaded here, so a test that needs a canvas has to
    // call Load itself.
    ScreenManagerTest() {
        ScreenTemplates::Register();
        MenuCanvasController::RegisterTemplate();
        testing::RegisterClientScenes(
            {{testing::MENU_SCENE,
              [] { engine::Templates::Instantiate(MenuCanvasController::TEMPLATE_NAME); }},
             {testing::COMBAT_SCENE,
              [] { engine::Templates::Instantiate(PlainCanvasController::TEMPLATE_NAME); }}});
        manager = ScreenManager::Instance();
        // The expected maintenance strings embed C, so they hold only while the manager uses this
        // colour.
        manager->SetTimeTextColor(TIME_COLOR);
    }
    // The offset is set through a static call and would outlive the test. Clearing it here keeps a
    // pinned time zone from leaking into the next one.
    void TearDown() override {
        engine::DeviceClock::SetLocalUtcOffset(std::nullopt);
        StateFixture::TearDown();
    }

    // Starts an additive load, runs frames until the operation reports done, then runs one more so
    // the test starts after the new scene has had a frame. A failed ASSERT_TRUE returns from this
    // helper only. The calling test goes on, and would then fail on the absent canvas.
    void Load(const char* scene) {
        auto operation = engine::SceneManager::LoadSceneAsync(scene, engine::LoadSceneMode::Additive);
        ASSERT_TRUE(operation);
        ASSERT_TRUE(engine().RunUntil([&] { return operation->isDone(); }));
        engine().RunFrame();
    }

    // The popup's text as written (rich-text tags kept).
    std::string ShownText(PopupType type, const std::string& message = "") {
        // Shows a popup and returns its raw text, or a marker text when the manager returns null,
        // so a popup that was not made is told apart from one with empty text.
        ErrorPopup* popup = manager->ShowPopup(type, message);
        if (!popup) return "<no popup>";
        std::string text = popup->TextWidget()->text();
        // Destroyed at once, not at a later frame, so calls can follow each other without a frame
        // between them and POPUP does not find an old popup.
        engine::Object::DestroyImmediate(&popup->gameObject());
        return text;
    }

    static LocalDataStorage& Storage() { return *LocalDataStorage::Instance(); }

    // Puts a ban end into the player's account record. The ban is the eleventh argument of
    // UpdateData; the others are fixed filler, so between calls only the ban text changes. nullopt
    // stands for a record without a ban end.
    void SetBannedUntil(std::optional<std::string> bannedUntil) {
        // The record is created only when there is none. Later calls update the same object in
        // place.
        if (!Storage().PlayerData->GetPlayerOnboardData()) {
            Storage().PlayerData->SetPlayerOnboardData(std::make_shared<PlayerOnboardData>());
        }
        Storage().PlayerData->GetPlayerOnboardData()->UpdateData(
            "u-1", "player", true, true, std::nullopt, std::nullopt, std::nullopt, 0, "true", std::nullopt,
            std::move(bannedUntil), std::nullopt, false, std::nullopt, std::nullopt, std::nullopt,
            std::nullopt);
    }

    // The start as the server writes it: without a zone unless `zoned`.
    void SetMaintenance(std::optional<std::chrono::system_clock::time_point> start, int duration,
                        std::string before = "", std::string after = "", bool zoned = false) {
        // A new record is built on each call, so custom texts or a start from an earlier call
        // cannot carry over. Without a start, the Start field is left as the record's constructor
        // made it.
        auto data = std::make_shared<MaintenanceData>();
        if (start) data->Start = platform::json::DateTime{*start, zoned};
        data->Duration = duration;
        data->CustomMessageBefore = std::move(before);
        data->CustomMessageAfter = std::move(after);
        Storage().GameData->SetMaintenanceData(data);
    }

    // Counts direct children of the spawn object only, not deeper ones. The comparison yields 0 or
    // 1 and is evaluated before the addition. Used where several popups share one name and a path
    // lookup would find just one.
    static int CountChildrenNamed(const std::string& name) {
        int count = 0;
        engine::GameObject& spawn = UI::FindObject("Canvas/Spawn");
        for (int i = 0; i < spawn.childCount(); ++i) count += spawn.GetChild(i).name() == name;
        return count;
    }

    ScreenManager* manager = nullptr;
};

// The test sets nothing itself: the value must already be in place once the fixture has obtained
// the manager.
TEST_F(ScreenManagerTest, InitKeepsTheDisplayAwake) {
    EXPECT_EQ(engine::Screen::SleepTimeout(), engine::Screen::NEVER_SLEEP);
}

// The raw text keeps the bold tags, while ReadText gives what the player sees, without them. The
// popup is still there after 2.9 seconds and gone after 3.1, which pins its lifetime to about
// three seconds without depending on the exact frame.
TEST_F(ScreenManagerTest, AnErrorPopupShowsTheMessageAndHidesByItself) {
    Load(testing::MENU_SCENE);
    ErrorPopup* popup = manager->ShowPopup(PopupType::Error, "[Shop] Buy: <b>Not enough coins</b>");
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->TextWidget()->text(), "[Shop] Buy: <b>Not enough coins</b>");
    EXPECT_EQ(UI::ReadText(std::string(POPUP) + "/Text"), "[Shop] Buy: Not enough coins") << UI::Dump();

    engine().RunFor(2.9);
    EXPECT_TRUE(UI::TryFindObject(POPUP)) << UI::Dump();
    engine().RunFor(0.2);
    EXPECT_FALSE(UI::TryFindObject(POPUP)) << UI::Dump();

    // An error without a message shows an empty text; no default sentence is put in its place.
    EXPECT_EQ(ShownText(PopupType::Error), "");
}

// Connectivity and update notices have fixed texts, so the message passed in is dropped. Thirty
// seconds is ten times what an error popup lasts, which shows that no hide timer runs for the
// connectivity notice.
TEST_F(ScreenManagerTest, NoticesOtherThanErrorsStayUntilClosed) {
    Load(testing::MENU_SCENE);
    ErrorPopup* lost = manager->ShowPopup(PopupType::Connectivity, "ignored");
    ASSERT_NE(lost, nullptr);
    EXPECT_EQ(lost->TextWidget()->text(), "Connection lost. Retrying...");
    // The Ref turns false once the popup is destroyed, so it can be tested after the close, when
    // the raw pointer must no longer be used.
    engine::Ref<ErrorPopup> kept(lost);
    engine().RunFor(30.0);
    ASSERT_TRUE(kept) << UI::Dump();
    EXPECT_EQ(UI::ReadText(std::string(POPUP) + "/Text"), "Connection lost. Retrying...");

    ASSERT_TRUE(UI::Click(std::string(POPUP) + "/CloseButton"));
    engine().RunFrame();
    EXPECT_FALSE(kept);

    EXPECT_EQ(
        ShownText(PopupType::Update, "ignored"),
        "You are playing outdated version of the game. Please refresh your browser or clear cache until "
        "this notice disappears.");
}

// Null is the answer when no usable canvas controller is found. Comparing the whole UI dump before
// and after also catches an object that was created but not returned.
TEST_F(ScreenManagerTest, WithoutACanvasControllerNothingIsShown) {
    std::string before = UI::Dump();
    EXPECT_EQ(manager->ShowPopup(PopupType::Error, "lost"), nullptr);
    EXPECT_EQ(manager->ShowPopup(PopupType::Connectivity), nullptr);
    engine().RunFrame();
    EXPECT_EQ(UI::Dump(), before);

    // A canvas that is switched off, or a disabled controller, is not searched.
    Load(testing::MENU_SCENE);
    engine::GameObject& canvas = UI::FindObject("Canvas");
    canvas.SetActive(false);
    EXPECT_EQ(manager->ShowPopup(PopupType::Error, "lost"), nullptr);
    // The canvas is switched on again before the controller is disabled, so the next call tests
    // the controller's state alone.
    canvas.SetActive(true);
    canvas.GetComponent<BaseCanvasController>()->SetEnabled(false);
    EXPECT_EQ(manager->ShowPopup(PopupType::Error, "lost"), nullptr);
    // Counted after the canvas is active again: the refused calls have left no popup behind.
    EXPECT_EQ(UI::FindObject("Canvas/Spawn").childCount(), 0);
}

// Popups need only a canvas controller, not the menu's. The child count of 1 at the end is the
// error popup itself, so the request for the main menu added nothing.
TEST_F(ScreenManagerTest, TheCombatScenesPlainCanvasShowsPopups) {
    Load(testing::COMBAT_SCENE);
    ASSERT_EQ(UI::FindObject("Canvas").scene().name(), testing::COMBAT_SCENE);
    ASSERT_NE(manager->ShowPopup(PopupType::Error, "[CombatService] Surrender: failed"), nullptr);
    EXPECT_EQ(UI::ReadText(std::string(POPUP) + "/Text"), "[CombatService] Surrender: failed") << UI::Dump();

    // It has no screens: opening one there makes nothing.
    ScreenEvents::OnGameScreenOpenedInvoke(GameScreenType::MainMenu);
    EXPECT_EQ(UI::FindObject("Canvas/Spawn").childCount(), 1) << UI::Dump();
}

// The ban end is parsed, moved to the device's offset and written in a long English form with a
// 12-hour clock. Text that is absent or cannot be parsed falls back to a plain sentence.
TEST_F(ScreenManagerTest, BanTextsFollowTheAccountRecordInLocalTime) {
    Load(testing::MENU_SCENE);
    const std::string prefix = "You have a streak of unaccepted matches. Please try again on ";
    struct Case {
        int offsetMinutes;
        std::optional<std::string> bannedUntil;
        std::string expected;
    };
    // Worked rows: 13:04Z plus 120 minutes is 3:04 PM. 13:04 at +05:00 is 08:04Z, so 10:04 AM.
    // 02:30Z minus 300 minutes is 9:30 PM of the day before, so weekday and date change too, and
    // the fraction of a second is dropped. 00:15 and 12:00 check that both are written with 12, as
    // AM and PM. February 30 has a valid shape but is no real date, so it is refused like free
    // text.
    const std::vector<Case> cases = {
        {120, "2024-01-05T13:04:00Z", prefix + "Friday, January 5, 2024 3:04 PM"},
        {120, "2024-01-05T13:04:00", prefix + "Friday, January 5, 2024 3:04 PM"},  // no zone: universal
        {120, "2024-01-05T13:04:00+05:00", prefix + "Friday, January 5, 2024 10:04 AM"},
        {-300, "2024-01-05T02:30:00.250Z", prefix + "Thursday, January 4, 2024 9:30 PM"},
        {0, "2024-03-10T00:15:00Z", prefix + "Sunday, March 10, 2024 12:15 AM"},
        {0, "2024-03-10T12:00:00Z", prefix + "Sunday, March 10, 2024 12:00 PM"},
        {0, std::nullopt, "You are banned!"},
        {0, "", "You are banned!"},
        {0, "next tuesday", "You are banned!"},
        {0, "2024-02-30T10:00:00Z", "You are banned!"},
    };
    for (const auto& c : cases) {
        engine::DeviceClock::SetLocalUtcOffset(std::chrono::minutes(c.offsetMinutes));
        SetBannedUntil(c.bannedUntil);
        EXPECT_EQ(ShownText(PopupType::Banned), c.expected) << c.bannedUntil.value_or("<none>");
    }
    // A message of the caller wins over the record.
    EXPECT_EQ(ShownText(PopupType::Banned, "Banned for cheating."), "Banned for cheating.");
}

// The end is computed as start plus duration: 10:00 plus 90 minutes is 11:30. A start without a
// zone is not shifted, so the offset of 120 minutes must not turn this into 1:30 PM.
TEST_F(ScreenManagerTest, RunningMaintenanceShowsItsEndInTheTimeColour) {
    Load(testing::MENU_SCENE);
    // The start's clock time is shown as it is, whatever the device's offset.
    engine::DeviceClock::SetLocalUtcOffset(120min);
    const std::string head = "SCHEDULED MAINTENANCE IS CURRENTLY IN PROGRESS. <br> EXPECTED TO END AT ";

    SetMaintenance(At(date::sys_days{date::year{2024} / 1 / 5}, 10h), 90);
    EXPECT_EQ(ShownText(PopupType::Maintenance), head + "<color=#" + C + ">1/5/2024 11:30:00 AM</color>");
    // Shown a second time because ShownText has already destroyed its popup. The text read from
    // the screen has a line break for the br tag and no colour tags.
    ASSERT_NE(manager->ShowPopup(PopupType::Maintenance), nullptr);
    EXPECT_EQ(UI::ReadText(std::string(POPUP) + "/Text"),
              "SCHEDULED MAINTENANCE IS CURRENTLY IN PROGRESS. \n EXPECTED TO END AT 1/5/2024 11:30:00 AM")
        << UI::Dump();

    // 23:00 on December 31 plus 90 minutes is 00:30, so the day, month and year roll over and the
    // hour is written as 12 AM.
    SetMaintenance(At(date::sys_days{date::year{2024} / 12 / 31}, 23h), 90);
    EXPECT_EQ(ShownText(PopupType::Maintenance), head + "<color=#" + C + ">1/1/2025 12:30:00 AM</color>");
    // A start written with a zone is shown at the device's clock: 08:00Z is 10:00 here.
    SetMaintenance(At(date::sys_days{date::year{2024} / 1 / 5}, 8h), 90, "", "", true);
    // The shifted start of 10:00 plus 90 minutes gives the same 11:30 as the zoneless start above.
    EXPECT_EQ(ShownText(PopupType::Maintenance), head + "<color=#" + C + ">1/5/2024 11:30:00 AM</color>");

    // No start known: no end, and no crash.
    SetMaintenance(std::nullopt, 90);
    // The colour tags stay in place around an empty time.
    EXPECT_EQ(ShownText(PopupType::Maintenance), head + "<color=#" + C + "></color>");
}

// Each %t becomes the device's current time, not the maintenance end: 13:05:42 UTC plus 60 minutes
// is 14:05, on a 24-hour clock with the seconds dropped. Text around the marks, tags included, is
// kept.
TEST_F(ScreenManagerTest, ACustomRunningMaintenanceTextGetsTheDeviceTime) {
    Load(testing::MENU_SCENE);
    engine::DeviceClock::SetLocalUtcOffset(60min);
    engine::DeviceClock::Set(At(date::sys_days{date::year{2025} / 1 / 1}, 13h + 5min) + 42s);
    SetMaintenance(At(date::sys_days{date::year{2024} / 1 / 5}, 10h), 90, "",
                   "Back soon (%t). Now %t, <b>%t</b>");
    EXPECT_EQ(ShownText(PopupType::Maintenance), "Back soon (14:05). Now 14:05, <b>14:05</b>");
}

// PopupType::None with a maintenance record gives the announcement. It shows the start itself, not
// the end, and leaves a zoneless 10:00 unshifted although the device is four hours behind UTC.
TEST_F(ScreenManagerTest, PlannedMaintenanceShowsStartAndDuration) {
    Load(testing::MENU_SCENE);
    engine::DeviceClock::SetLocalUtcOffset(-240min);
    SetMaintenance(At(date::sys_days{date::year{2024} / 1 / 5}, 10h), 30);
    // The first piece is wrapped in std::string because two character pointers cannot be added.
    // The joins that follow then work from left to right.
    const std::string expected =
        std::string("THE PLANNED MAINTENANCE WILL TAKE PLACE AT <color=#F7FF00> <color=#") + C +
        ">1/5/2024 10:00:00 AM</color> </color> AND WILL LAST FOR <color=#F7FF00> " + "<color=#" + C +
        ">30</color></color> MINUTES";
    EXPECT_EQ(ShownText(PopupType::None), expected);

    SetMaintenance(std::nullopt, 30);
    // Without a start the time is empty, but the duration is still shown.
    EXPECT_EQ(ShownText(PopupType::None),
              std::string("THE PLANNED MAINTENANCE WILL TAKE PLACE AT <color=#F7FF00> <color=#") + C +
                  "></color> </color> AND WILL LAST FOR <color=#F7FF00> <color=#" + C +
                  ">30</color></color> MINUTES");

    // A custom text replaces it unchanged.
    SetMaintenance(std::nullopt, 30, "Maintenance at %t tonight", "ignored");
    // Unlike the text for running maintenance, the announcement keeps %t as written. The
    // after-text has no effect here.
    EXPECT_EQ(ShownText(PopupType::None), "Maintenance at %t tonight");
}

// Stands in for the collection's arena reward popup, found by its interface.
class ProbeArenaRewardPopup : public Popup, public IBattleArenaRewardPopup {
public:
    // Writes to a child named XPText, so the template has to add that child before Init is called.
    void Init(const BattleArenaRewards& rewards) override {
        UI::Find<engine::Text>(gameObject(), "XPText").SetText(std::to_string(rewards.XP) + " XP");
    }
};

// Rewards asked for while another screen is in front are held, then opened together once the menu
// is back. The template is registered first so that the manager can create the arena popup by
// name.
TEST_F(ScreenManagerTest, RewardPopupsWaitUntilTheMainMenuIsInFront) {
    engine::Templates::Register(
        ScreenManager::BATTLE_ARENA_REWARD_POPUP, [](engine::GameObject& holder) -> engine::GameObject& {
            // The object carries the template's name, which is what CountChildrenNamed and the
            // path read below look for.
            auto& root = engine::GameObject::Create(ScreenManager::BATTLE_ARENA_REWARD_POPUP, &holder, true);
            root.AddComponent<ProbeArenaRewardPopup>();
            ScreenTemplates::AddText(root, "XPText");
            return root;
        });
    Load(testing::MENU_SCENE);
    // Opens the shop over the menu, which is the condition that makes the manager hold the
    // rewards.
    ScreenEvents::OnGameScreenOpenedInvoke(GameScreenType::Shop);
    engine().RunFrame();

    ShopReward first;
    first.ShopItem.Title = "Rare Lootbox";
    ShopReward second;
    second.ShopItem.Title = "Epic Lootbox";
    BattleArenaRewards arena;
    arena.UID = "arena-7";
    arena.XP = 120;
    manager->ShowShopRewardPopup(first);
    manager->ShowShopRewardPopup(second);
    manager->ShowBattleArenaRewardPopup(arena);
    // Five seconds pass with no change, so the wait is not ended by a timer of that length.
    engine().RunFor(5.0);
    EXPECT_EQ(CountChildrenNamed(UserItemRewardPopup::TEMPLATE_NAME), 0) << UI::Dump();
    EXPECT_EQ(CountChildrenNamed(ScreenManager::BATTLE_ARENA_REWARD_POPUP), 0) << UI::Dump();

    // The player goes back from the shop to the main menu: the three open in one frame.
    ASSERT_TRUE(UI::Click("Canvas/Spawn/ShopScreen/BackButton")) << UI::Dump();
    engine().RunFrame();
    EXPECT_EQ(CountChildrenNamed(UserItemRewardPopup::TEMPLATE_NAME), 2) << UI::Dump();
    EXPECT_EQ(CountChildrenNamed(ScreenManager::BATTLE_ARENA_REWARD_POPUP), 1) << UI::Dump();
    // The titles appear in capitals and in the order the rewards were requested: the first popup
    // has no index in its path, the second has [1].
    EXPECT_EQ(UI::ReadText("Canvas/Spawn/UserItemRewardPopup/ReceivedText"), "RARE LOOTBOX");
    EXPECT_EQ(UI::ReadText("Canvas/Spawn/UserItemRewardPopup[1]/ReceivedText"), "EPIC LOOTBOX");
    EXPECT_EQ(UI::ReadText("Canvas/Spawn/BattleArenaRewardScreen/XPText"), "120 XP");

    // They stay until acknowledged; a later reward opens at once while the menu is in front.
    engine().RunFor(10.0);
    EXPECT_EQ(CountChildrenNamed(UserItemRewardPopup::TEMPLATE_NAME), 2);
    // The same reward as before is shown again and raises the count from 2 to 3, so equal rewards
    // are not merged.
    manager->ShowShopRewardPopup(first);
    engine().RunFrame();
    EXPECT_EQ(CountChildrenNamed(UserItemRewardPopup::TEMPLATE_NAME), 3);
}

}  // namespace
}  // namespace vxc
