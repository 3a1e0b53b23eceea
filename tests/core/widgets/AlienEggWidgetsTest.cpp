// The shared alien and egg widgets made from their templates, driven through the engine loop and
// read back from the UI: the alien grid with its slots and popups, the stats panel, the egg
// selection grid and the daily-task rows.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/assets/IconStorage.h"
#include "core/screens/EggSelectionScreen.h"
#include "core/screens/IAlienPopup.h"
#include "core/screens/PlainCanvasController.h"
#include "core/screens/Popup.h"
#include "core/screens/ScreenTemplates.h"
#include "core/state/DataEvents.h"
#include "core/state/LocalDataStorage.h"
#include "core/state/ScreenEvents.h"
#include "core/timers/TimeSynchronizer.h"
#include "core/timers/TimerManager.h"
#include "core/widgets/AlienSlot.h"
#include "core/widgets/AlienStats.h"
#include "core/widgets/AliensSection.h"
#include "core/widgets/DailyTask.h"
#include "core/widgets/WidgetTemplates.h"
#include "engine/DeviceClock.h"
#include "engine/GameObject.h"
#include "engine/RectTransform.h"
#include "engine/Templates.h"
#include "engine/ui/Button.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UI.h"
#include "platform/json/Mapper.h"
#include "tests/core/state/StateFixture.h"

namespace vxc {
namespace {

using engine::UI;

// The tests build alien and egg widgets in code, feed them player data, step the engine and check
// the resulting objects, texts, sprites and colours. WidgetsTest registers the templates and
// creates the canvas, icon storage and timer objects; its helpers replace the player's alien list,
// place a section and read its tiles by index. Heal timers are created from the same aliens before
// the section's Init, so the tiles and the healing popup can find them by UID. EggSelectionTest
// reuses that setup for the egg screen, which fills itself from player data when it starts. Stats
// and task rows are wired by hand and need no section.
std::shared_ptr<const SpriteStorage> Sprites(const std::string& key, const std::string& name) {
    // The key and name are pasted into the JSON unescaped, so they must not contain quotes or
    // backslashes.
    auto read = platform::json::Read<SpriteStorage>(
        R"({"Sprites":{")" + key + R"(":[{"Size":0,"Sprite":{"Name":")" + name + R"("}}]}})");
    EXPECT_TRUE(read.HasValue()) << read.Error();
    // A failed read is reported by the non-fatal check above, then an empty storage is returned,
    // so the test goes on and never holds a null pointer.
    return std::make_shared<const SpriteStorage>(read.HasValue() ? std::move(read).Value() : SpriteStorage{});
}

// Health is passed as text because the tests depend on its exact spelling: "True" is not "true".
// The two numbers are seconds left and total healing seconds, so 300 and 600 describe an alien
// halfway through its healing. Left at 0, they give an alien no heal timer.
OwnedAlien Alien(const std::string& uid, const std::string& isHealthy, int healthyTimeout = 0,
                 int unhealthyDuration = 0) {
    OwnedAlien alien;
    alien.Name = "Gatear";
    alien.AlienUID = uid;
    alien.IsHealthy = isHealthy;
    alien.HealthyTimeout = healthyTimeout;
    alien.UnhealthyDuration = unhealthyDuration;
    return alien;
}

// Stand-ins for the collection's alien popups, found by the grid through their interfaces: the
// detail popup shows the name; the healing popup reports the end of the alien's heal timer.
class ProbeDetailPopup : public Popup, public IAlienPopup {
public:
    // The upper-cased name lets a test see which alien the popup was opened for, as in "GATEAR"
    // for "Gatear".
    void Init(const OwnedAlien& alien) override {
        UI::Find<engine::Text>(gameObject(), "NameText").SetText(ScreenTemplates::ToUpper(alien.Name));
    }
};

// Looks up the heal timer once, in Init, by the alien's UID. When that timer ends it raises
// OnTimerEnd with the stored alien, which is the signal the grid answers by swapping this popup
// for the detail popup.
class ProbeHealingPopup : public Popup, public IAlienHealingPopup {
public:
    void Init(const OwnedAlien& alien) override {
        _alien = alien;
        Timer* timer = TimerManager::Instance()->GetTimerById(TimerType::AlienHeal, alien.AlienUID);
        // Without a timer there is nothing to subscribe to, so the popup stays open and never
        // reports an end.
        if (!timer) return;
        // The callback holds an engine reference instead of a bare this, and tests it before use,
        // because the popup may be destroyed before the timer ends.
        engine::Ref<ProbeHealingPopup> self(this);
        _timerEnd = engine::Subscription(timer->OnTimerEnd, [self](TimerType, const std::string&) {
            if (self) self->OnTimerEnd.Invoke(self->_alien);
        });
    }

private:
    // A copy, so the event can hand over the alien after Init's argument has gone.
    OwnedAlien _alien;
    // Keeps the subscription together with the popup that it reports to.
    engine::Subscription _timerEnd;
};

// Registers the probes under the section's default template names, so a section with no popup
// settings of its own creates them. Each object also takes the template name as its own name,
// which CountOf and the "Canvas/AlienDetailPopup" path rely on.
void RegisterProbePopups() {
    engine::Templates::Register(
        AliensSection::DEFAULT_DETAIL_POPUP_TEMPLATE, [](engine::GameObject& holder) -> engine::GameObject& {
            auto& root =
                engine::GameObject::Create(AliensSection::DEFAULT_DETAIL_POPUP_TEMPLATE, &holder, true);
            root.AddComponent<ProbeDetailPopup>();
            ScreenTemplates::AddText(root, "NameText");
            return root;
        });
    engine::Templates::Register(
        AliensSection::DEFAULT_HEALING_POPUP_TEMPLATE, [](engine::GameObject& holder) -> engine::GameObject& {
            auto& root =
                engine::GameObject::Create(AliensSection::DEFAULT_HEALING_POPUP_TEMPLATE, &holder, true);
            root.AddComponent<ProbeHealingPopup>();
            return root;
        });
}

// Shared setup for the grid, stats and task tests, and the base of the egg tests. The test body
// chooses the aliens and calls Init itself, so it can decide what exists before the tiles are
// built.
class WidgetsTest : public testing::StateFixture {
protected:
    WidgetsTest() {
        ScreenTemplates::Register();
        WidgetTemplates::Register();
        RegisterProbePopups();
        // The templates are registered first because instantiating the canvas looks one up by
        // name. PlaceSection and CountOf both need the resulting "Canvas" object.
        engine::Templates::Instantiate(PlainCanvasController::TEMPLATE_NAME);

        auto& iconHolder = engine::GameObject::Create("Icons");
        // The holder is switched off while the component is added and filled, so IconStorage
        // becomes active with both storages already in place.
        iconHolder.SetActive(false);
        auto& icons = iconHolder.AddComponent<IconStorage>();
        icons.SetStorage(IconStorage::Slot::AlienIcons, Sprites("Gatear", "gatear_icon"));
        icons.SetStorage(IconStorage::Slot::EggIcons, Sprites("Gatear", "gatear_egg_icon"));
        iconHolder.SetActive(true);

        auto& timerObject = engine::GameObject::Create("TimerManager");
        timerObject.AddComponent<TimeSynchronizer>();
        // The popup probe reaches this manager through TimerManager::Instance(), while the tests
        // use the pointer kept here; both must lead to the same timers.
        timers = &timerObject.AddComponent<TimerManager>();
    }

    static PlayerData& Player() { return *LocalDataStorage::Instance()->PlayerData; }

    // Installs a new AlienData object instead of editing the old one. This alone does not rebuild
    // a placed grid, which the rebuild and removed-alien tests use to make the shown tiles differ
    // from the player's data.
    static void SetAliens(std::vector<OwnedAlien> aliens, int maxAliens) {
        auto data = std::make_shared<AlienData>();
        data->Aliens = std::move(aliens);
        data->MaxAliens = maxAliens;
        Player().SetAlienData(data);
    }

    // The section as the my-aliens screen places it; popups land on the canvas.
    AliensSection& PlaceSection(float contentHeight = 1000.0f) {
        auto& root = engine::GameObject::Create("MyAliens", nullptr, true);
        auto& content = engine::GameObject::Create("Content", &root, true);
        content.rectTransform()->SetSizeDelta({800.0f, contentHeight});
        // Each call points grid, countText and contentRect at the new section, so the tile helpers
        // read the one placed last.
        grid = &engine::GameObject::Create("Grid", &content, true);
        countText = &ScreenTemplates::AddText(root, "CountText");
        auto& section = root.AddComponent<AliensSection>();
        section.SetAlienCountText(countText);
        section.SetSlotSpawnTransform(grid);
        // The spawn point is a child of the canvas, yet the popups are expected directly under
        // "Canvas", beside it rather than inside it.
        section.SetSpawnTransform(&UI::FindObject("Canvas/Spawn"));
        section.SetContentTransform(&content);
        section.SetOccupiedSprite(Sprite{"occupied"});
        contentRect = content.rectTransform();
        return section;
    }

    // Tiles are found by child order: owned aliens first, then the locked places. With 3 aliens
    // and a limit of 10, indexes 0 to 2 are aliens and 3 to 9 are locked.
    engine::GameObject& SlotObject(int index) const { return grid->GetChild(index); }
    std::string SlotText(int index) const { return UI::ReadText(SlotObject(index), "SlotText"); }
    const engine::Image& Picture(int index) const {
        return UI::Find<engine::Image>(SlotObject(index), "Picture");
    }
    float BarFill(int index) const {
        return UI::Find<engine::Image>(SlotObject(index), "HealBar/Fill").fillAmount();
    }
    // Returns what Click reports, so a test can assert that a tile accepted the tap or ignore the
    // result when no reaction is expected.
    bool Tap(int index) const { return SlotObject(index).GetComponent<engine::Button>()->Click(); }

    // Counts the direct children of the canvas with the given name.
    static int CountOf(const char* popupName) {
        int count = 0;
        engine::GameObject& canvas = UI::FindObject("Canvas");
        for (int i = 0; i < canvas.childCount(); ++i) {
            const engine::GameObject& child = canvas.GetChild(i);
            // A popup whose destruction has been requested can still be a child of the canvas, so
            // it is left out; otherwise a popup that was just closed would count as open.
            count += child.name() == popupName && !child.IsDestroyRequested() ? 1 : 0;
        }
        return count;
    }

    // The constructor sets timers; the three pointers below stay null until PlaceSection runs, so
    // the tile helpers must not be used before it.
    TimerManager* timers = nullptr;
    engine::GameObject* grid = nullptr;
    engine::Text* countText = nullptr;
    engine::RectTransform* contentRect = nullptr;
};

TEST_F(WidgetsTest, TheGridShowsEachAlienThenLockedPlacesUpToTheLimit) {
    std::vector<OwnedAlien> aliens = {Alien("a-1", "true"), Alien("a-2", "True", 300, 600),
                                      Alien("a-3", "false")};
    // The nameless alien still takes an owned place: it counts in "3/10" and has the occupied
    // background without a shadow, but its text reads "LOCKED" and its picture has no sprite.
    aliens[2].Name = "";
    // The timers come before Init so that the second tile finds its own. The third alien has no
    // time left to heal and gets none.
    timers->CreateAlienHealTimers(aliens);
    SetAliens(aliens, 10);
    AliensSection& section = PlaceSection();
    section.Init(aliens);
    engine().RunFrame();

    // Fatal, because the loops below index children up to 9.
    ASSERT_EQ(grid->childCount(), 10) << UI::Dump();
    EXPECT_EQ(countText->text(), "3/10");
    EXPECT_EQ(countText->color(), engine::Color::White());
    EXPECT_EQ(SlotText(0), "GATEAR");
    EXPECT_EQ(SlotText(1), "GATEAR");
    EXPECT_EQ(SlotText(2), "LOCKED") << "an alien without a name reads as locked";
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Picture(i).sprite(), i < 2 ? "gatear_icon" : "") << i;
        EXPECT_EQ(UI::Find<engine::Image>(SlotObject(i), "SlotIcon").sprite(), "occupied") << i;
        EXPECT_FALSE(UI::FindObject(SlotObject(i), "Shadow").activeSelf()) << i;
    }
    for (int i = 3; i < 10; ++i) {
        EXPECT_EQ(SlotText(i), "LOCKED") << i;
        EXPECT_EQ(Picture(i).sprite(), WidgetTemplates::LOCKED_SPRITE) << i;
        EXPECT_TRUE(UI::FindObject(SlotObject(i), "Shadow").activeSelf()) << i;
    }

    // Only the exact text "true" is healthy: "True" greys out and counts down.
    EXPECT_EQ(Picture(0).material(), "");
    EXPECT_FALSE(UI::FindObject(SlotObject(0), "HealTime").activeSelf());
    EXPECT_EQ(Picture(1).material(), WidgetTemplates::GRAYSCALE_MATERIAL);
    EXPECT_TRUE(UI::FindObject(SlotObject(1), "HealTime").activeSelf());
    EXPECT_EQ(UI::ReadText(SlotObject(1), "HealTime"), "5m 0s") << UI::Dump();
    // Unhealthy without a heal timer: grey, no countdown, bar untouched.
    EXPECT_EQ(Picture(2).material(), WidgetTemplates::GRAYSCALE_MATERIAL);
    EXPECT_FALSE(UI::FindObject(SlotObject(2), "HealTime").activeSelf());
    EXPECT_EQ(section.Slots()[2]->HealTimer(), nullptr);
}

// Checks that a tap picks the popup by the alien's health, and that the owner's current list is
// consulted when the tap happens, not only when the tile was built.
TEST_F(WidgetsTest, ATapOpensTheDetailOrHealingPopupOfAnAlienStillOwned) {
    std::vector<OwnedAlien> aliens = {Alien("a-1", "true"), Alien("a-2", "True", 300, 600),
                                      Alien("a-3", "true")};
    timers->CreateAlienHealTimers(aliens);
    // Three aliens with a limit of 4 leave one locked tile, at index 3, for the tap on an empty
    // place.
    SetAliens(aliens, 4);
    AliensSection& section = PlaceSection();
    section.Init(aliens);
    engine().RunFrame();

    ASSERT_TRUE(Tap(0));
    engine().RunFrame();
    EXPECT_EQ(CountOf(AliensSection::DEFAULT_DETAIL_POPUP_TEMPLATE), 1) << UI::Dump();
    EXPECT_TRUE(UI::FindObject(SlotObject(0), "Highlight").activeSelf()) << "the tapped slot is highlighted";
    EXPECT_EQ(UI::ReadText("Canvas/AlienDetailPopup/NameText"), "GATEAR");

    ASSERT_TRUE(Tap(1));
    engine().RunFrame();
    // The first popup is not closed by the second: at the end of the test one of each is still
    // counted.
    EXPECT_EQ(CountOf(AliensSection::DEFAULT_HEALING_POPUP_TEMPLATE), 1) << UI::Dump();

    // The third alien left the player's list: its tile opens nothing.
    SetAliens({aliens[0], aliens[1]}, 4);
    // The tile is still there because changing the player's data did not rebuild the grid. The
    // result of the tap is ignored; what matters is that no further popup appears.
    Tap(2);
    // An empty place cannot be tapped either.
    Tap(3);
    engine().RunFrame();
    EXPECT_EQ(CountOf(AliensSection::DEFAULT_DETAIL_POPUP_TEMPLATE), 1);
    EXPECT_EQ(CountOf(AliensSection::DEFAULT_HEALING_POPUP_TEMPLATE), 1);
    EXPECT_FALSE(UI::FindObject(SlotObject(3), "Highlight").activeSelf());
}

// Follows the whole chain: the tile opens the healing popup, the popup hears the timer end and
// raises its own event, and the section replaces it with the detail popup.
TEST_F(WidgetsTest, TheHealingPopupGivesWayToTheDetailPopupWhenTheHealEnds) {
    std::vector<OwnedAlien> aliens = {Alien("a-2", "false", 2, 10)};
    timers->CreateAlienHealTimers(aliens);
    SetAliens(aliens, 1);
    PlaceSection().Init(aliens);
    engine().RunFrame();
    ASSERT_TRUE(Tap(0));
    // The popup must exist and be subscribed before the timer ends, so it is opened and checked
    // ahead of the long run.
    engine().RunFrame();
    ASSERT_EQ(CountOf(AliensSection::DEFAULT_HEALING_POPUP_TEMPLATE), 1);

    // 2 s to 0, then the end 1 s later.
    engine().RunFor(3.5);
    EXPECT_EQ(CountOf(AliensSection::DEFAULT_HEALING_POPUP_TEMPLATE), 0) << UI::Dump();
    EXPECT_EQ(CountOf(AliensSection::DEFAULT_DETAIL_POPUP_TEMPLATE), 1);
}

// The bar shows the healed share, 1 - left / total: 150 of 600 seconds left gives 0.75, and 4 of 8
// gives 0.5. A total of 0 cannot be divided by and is covered by the third alien.
TEST_F(WidgetsTest, TheHealBarFollowsTheTimerEverySecond) {
    std::vector<OwnedAlien> aliens = {Alien("a-1", "false", 150, 600), Alien("a-2", "false", 4, 8),
                                      Alien("a-3", "false", 50, 0)};
    timers->CreateAlienHealTimers(aliens);
    SetAliens(aliens, 3);
    PlaceSection().Init(aliens);
    // Read before a frame has run, so Init itself must set the bar instead of waiting for the
    // first tick.
    EXPECT_FLOAT_EQ(BarFill(0), 0.75f) << "set at once";
    EXPECT_FLOAT_EQ(BarFill(1), 0.5f);
    EXPECT_FLOAT_EQ(BarFill(2), 0.0f) << "no healing time: counts as healed, shown empty";

    engine().RunFor(30.5);
    // After 30 ticks 120 of 600 seconds are left, so the bar is at 0.8. One tick moves it by
    // 1/600, about 0.0017, so the tolerance allows for one tick more or less.
    EXPECT_NEAR(BarFill(0), 0.8f, 0.002f) << UI::Dump();
    EXPECT_FLOAT_EQ(BarFill(1), 0.0f) << "run out: full, which the heal bar shows empty";

    // Recreated timers leave the slot's bar where it was.
    float before = BarFill(0);
    // The new timer for the first alien starts again at 150 seconds. A bar that followed it would
    // fall back to about 0.76, so an unchanged 0.8 shows that the slot does not switch to the new
    // timer.
    timers->CreateAlienHealTimers(aliens);
    engine().RunFor(5.0);
    EXPECT_FLOAT_EQ(BarFill(0), before);
}

// The limits on both sides of 60 show that the rule is an exact match, not a threshold.
TEST_F(WidgetsTest, OnlyALimitOfSixtyDoublesTheContentHeightHoweverOftenRebuilt) {
    for (int maxAliens : {59, 60, 61}) {
        SetAliens({Alien("a-1", "true")}, maxAliens);
        AliensSection& section = PlaceSection(500.0f);
        section.Init(Player().GetAlienData()->Aliens);
        // The second Init checks that a rebuild starts from the original height: doubling twice
        // would give 2000 instead of 1000. It also checks that old tiles are replaced, not added
        // to.
        section.Init(Player().GetAlienData()->Aliens);
        engine().RunFrame();
        EXPECT_EQ(grid->childCount(), maxAliens);
        EXPECT_FLOAT_EQ(contentRect->sizeDelta().y, maxAliens == 60 ? 1000.0f : 500.0f) << maxAliens;
        EXPECT_FLOAT_EQ(contentRect->sizeDelta().x, 800.0f);
        // Destroy takes effect later, so a frame runs before the next limit places its own
        // section.
        engine::Object::Destroy(&section.gameObject());
        engine().RunFrame();
    }
}

// Each step first changes the player's aliens and then fires one event, so the count text tells
// whether the grid was rebuilt: old numbers mean it was not.
TEST_F(WidgetsTest, TheGridRebuildsOnBothEggListsAndOnTheSkillTreeClosingWhileEnabled) {
    SetAliens({Alien("a-1", "true")}, 2);
    AliensSection& section = PlaceSection();
    section.Init(Player().GetAlienData()->Aliens);
    engine().RunFrame();
    SetAliens({Alien("a-1", "true"), Alien("a-2", "true")}, 3);

    auto onlyAvailable = std::make_shared<EggData>();
    // An empty list that is present differs from an absent one. Here only EggsAvailable is
    // present, which is not enough for a rebuild.
    onlyAvailable->EggsAvailable.emplace();
    Player().SetEggData(onlyAvailable);
    ScreenEvents::OnGameScreenClosedInvoke(GameScreenType::Shop);
    engine().RunFrame();
    EXPECT_EQ(countText->text(), "1/2") << "no rebuild";

    ScreenEvents::OnGameScreenClosedInvoke(GameScreenType::SkillTree);
    engine().RunFrame();
    EXPECT_EQ(countText->text(), "2/3");
    EXPECT_EQ(grid->childCount(), 3);

    SetAliens({Alien("a-1", "true")}, 5);
    auto both = std::make_shared<EggData>();
    both->EggsAvailable.emplace();
    // Both lists are now present, though empty, and that alone triggers the rebuild to "1/5".
    both->EggsProgress.emplace();
    Player().SetEggData(both);
    engine().RunFrame();
    EXPECT_EQ(countText->text(), "1/5");
    EXPECT_EQ(grid->childCount(), 5);

    // A rebuild would now leave a single tile for the limit of 1, so the five remaining tiles show
    // that a disabled section ignores the event.
    section.SetEnabled(false);
    SetAliens({}, 1);
    ScreenEvents::OnGameScreenClosedInvoke(GameScreenType::SkillTree);
    engine().RunFrame();
    EXPECT_EQ(grid->childCount(), 5);
}

// Only electric and poison are set above zero. They must fill rows 0 and 1 without gaps, and the
// unused rows are hidden.
TEST_F(WidgetsTest, TheStatsPanelPacksTheResistancesAboveZero) {
    auto& root = engine::GameObject::Create("Stats", nullptr, true);
    auto& stats = root.AddComponent<AlienStats>();
    auto& skill = ScreenTemplates::AddText(root, "Skill");
    auto& one = ScreenTemplates::AddText(root, "One");
    auto& two = ScreenTemplates::AddText(root, "Two");
    auto& special = ScreenTemplates::AddText(root, "Special");
    auto& defense = ScreenTemplates::AddText(root, "Defense");
    auto& health = ScreenTemplates::AddText(root, "Health");
    stats.SetTexts(&skill, &one, &two, &special, &defense, &health);
    auto& oneType = ScreenTemplates::AddImage(root, "OneType");
    auto& twoType = ScreenTemplates::AddImage(root, "TwoType");
    auto& specialType = ScreenTemplates::AddImage(root, "SpecialType");
    stats.SetAttackTypeImages(&oneType, &twoType, &specialType);
    std::array<Resistence*, AlienStats::RESISTENCE_ROWS> rows{};
    for (std::size_t i = 0; i < rows.size(); ++i) {
        auto& row = engine::GameObject::Create("Row" + std::to_string(i), &root, true);
        rows[i] = &row.AddComponent<Resistence>();
        rows[i]->SetWidgets(&ScreenTemplates::AddImage(row, "Icon"),
                            &ScreenTemplates::AddText(row, "Amount"));
    }
    stats.SetResistences(rows);
    // Keys 3 and 2 are listed out of order on purpose of the check: an icon lookup by position
    // instead of by key would mix up "fire" and "pois".
    auto read = platform::json::Read<AttackTypeIconStorage>(
        R"({"AttackTypeIcons":[{"Key":0,"Value":{"Name":"phys"}},{"Key":1,"Value":{"Name":"elec"}},)"
        R"({"Key":3,"Value":{"Name":"fire"}},{"Key":2,"Value":{"Name":"pois"}}]})");
    ASSERT_TRUE(read.HasValue()) << read.Error();
    stats.SetAttackTypeIconStorage(std::make_shared<const AttackTypeIconStorage>(std::move(read).Value()));

    auto alien = std::make_shared<OwnedAlien>(Alien("a-1", "true"));
    alien->ActiveSkills = 3;
    alien->FirstAttackDamage = 12;
    alien->FirstAttackType = AttackType::Fire;
    alien->SecondAttackDamage = 7;
    alien->SecondAttackType = AttackType::Electric;
    alien->SpecialAttackDamage = 40;
    alien->SpecialAttackType = AttackType::Poison;
    alien->DefenseDamageReduction = 25;
    alien->Health = 90;
    alien->ResistanceElectric = 15;
    alien->ResistancePoison = 5;
    stats.Init(alien);
    // Init comes after the texts, images, rows and icon storage have been set, since filling the
    // panel uses them all.
    engine().RunFrame();

    EXPECT_EQ(UI::ReadText("Stats/Skill"), "3");
    EXPECT_EQ(UI::ReadText("Stats/One"), "12");
    EXPECT_EQ(UI::Find<engine::Image>("Stats/OneType").sprite(), "fire");
    EXPECT_EQ(UI::ReadText("Stats/Two"), "7");
    EXPECT_EQ(UI::Find<engine::Image>("Stats/TwoType").sprite(), "elec");
    EXPECT_EQ(UI::ReadText("Stats/Special"), "40");
    EXPECT_EQ(UI::Find<engine::Image>("Stats/SpecialType").sprite(), "pois");
    EXPECT_EQ(UI::ReadText("Stats/Defense"), "25%");
    EXPECT_EQ(UI::ReadText("Stats/Health"), "90");
    EXPECT_TRUE(UI::FindObject("Stats/Row0").activeSelf());
    EXPECT_EQ(UI::Find<engine::Image>("Stats/Row0/Icon").sprite(), "elec");
    EXPECT_EQ(UI::ReadText("Stats/Row0/Amount"), "15%");
    EXPECT_TRUE(UI::FindObject("Stats/Row1").activeSelf());
    EXPECT_EQ(UI::Find<engine::Image>("Stats/Row1/Icon").sprite(), "pois");
    EXPECT_EQ(UI::ReadText("Stats/Row1/Amount"), "5%");
    EXPECT_FALSE(UI::FindObject("Stats/Row2").activeSelf());
    EXPECT_FALSE(UI::FindObject("Stats/Row3").activeSelf());

    // A fresh source with no resistance hides every row.
    stats.Init(std::make_shared<OwnedAlien>(Alien("a-2", "true")));
    for (int i = 0; i < 4; ++i)
        EXPECT_FALSE(UI::FindObject("Stats/Row" + std::to_string(i)).activeSelf()) << i;
    // A fraction is kept when there is one, while whole amounts such as 15 print as "15%" without
    // decimals.
    EXPECT_EQ(Resistence::FormatAmount(12.5f), "12.5%");
}

// Replaces the screen's reaction to a selection with a record of egg UIDs in tap order, duplicates
// included, so a test can see both which egg was chosen and how often.
class RecordingEggScreen : public EggSelectionScreen {
public:
    void OnEggSelected(const Egg& egg, EggSelectSlot& slot) override {
        selected.push_back(egg.UID);
        // The highlight is applied here, which lets the test check the slot's colour change.
        slot.Highlight();
    }
    std::vector<std::string> selected;
};

class EggSelectionTest : public WidgetsTest {
protected:
    // Stores the eggs before the screen is created, but does not fill the grid: that happens when
    // the screen starts, in the next frame. The layout, content and scroll view must be set before
    // then.
    RecordingEggScreen& PlaceScreen(int eggCount, float contentWidth) {
        auto data = std::make_shared<EggData>();
        data->EggsAvailable.emplace();
        for (int i = 0; i < eggCount; ++i) {
            Egg egg;
            egg.UID = "egg-" + std::to_string(i);
            egg.Alien.Name = "Gatear";
            data->EggsAvailable->push_back(egg);
        }
        Player().SetEggData(data);

        auto& root = engine::GameObject::Create("EggScreen", nullptr, true);
        scroll = &root.AddComponent<engine::ScrollRect>();
        auto& content = engine::GameObject::Create("Content", &root, true);
        content.rectTransform()->SetSizeDelta({contentWidth, 10.0f});
        auto& layout = content.AddComponent<engine::GridLayoutGroup>();
        layout.SetCellSize({200.0f, 250.0f});
        // With the cell size this makes a step of 210 across and 270 down. The last row's spacing
        // is counted too, so 7 eggs in 3 columns need 3 * 270 + 30 + 40 + 100 = 980.
        layout.SetSpacing({10.0f, 20.0f});
        layout.SetPadding({5, 5, 30, 40});
        auto& screen = root.AddComponent<RecordingEggScreen>();
        screen.SetGridLayout(&layout);
        screen.SetContentRect(&content);
        screen.SetScrollRect(scroll);
        eggContent = &content;
        return screen;
    }
    engine::ScrollRect* scroll = nullptr;
    engine::GameObject* eggContent = nullptr;
};

TEST_F(EggSelectionTest, TheGridFillsWhenTheScreenStartsAndATapSelectsTheEgg) {
    RecordingEggScreen& screen = PlaceScreen(7, 650.0f);
    EXPECT_EQ(eggContent->childCount(), 0) << "built when the screen starts";
    engine().RunFrame();

    ASSERT_EQ(eggContent->childCount(), 7) << UI::Dump();
    // floor(650 / 210) = 3 columns, so 3 rows.
    EXPECT_FLOAT_EQ(eggContent->rectTransform()->sizeDelta().y, 3 * (250.0f + 20.0f) + 30 + 40 + 100);
    // Only the height is fitted to the rows; the width that decides the column count stays as it
    // was.
    EXPECT_FLOAT_EQ(eggContent->rectTransform()->sizeDelta().x, 650.0f);
    engine::GameObject& third = eggContent->GetChild(2);
    EXPECT_EQ(UI::ReadText(third, "EggName"), "GATEAR");
    EXPECT_FLOAT_EQ(UI::Find<engine::Text>(third, "EggName").alpha(), 1.0f);
    EXPECT_EQ(UI::Find<engine::Image>(third, "Picture").sprite(), "gatear_egg_icon");
    // Each slot is handed the screen's scroll view, which PassScrollToParent needs as its target.
    EXPECT_EQ(third.GetComponent<PassScrollToParent>()->scrollRect(), scroll);

    ASSERT_TRUE(third.GetComponent<engine::Button>()->Click());
    EXPECT_EQ(screen.selected, std::vector<std::string>{"egg-2"});
    EXPECT_EQ(UI::Find<engine::Image>(third, "SlotIcon").color(), engine::Color(1, 0, 0, 1));
    third.GetComponent<EggSelectSlot>()->Unhighlight();
    EXPECT_EQ(UI::Find<engine::Image>(third, "SlotIcon").color(), engine::Color(1, 1, 1, 1));

    // A second fill reuses the slots, and one tap still selects once.
    screen.SetUpSlots();
    // The reference to the third slot is still usable because the refill kept the object. Were its
    // tap handler added a second time, this tap would record the egg twice and the list would hold
    // three entries.
    third.GetComponent<engine::Button>()->Click();
    EXPECT_EQ(screen.selected, (std::vector<std::string>{"egg-2", "egg-2"}));

    // A disabled screen must no longer receive taps from its slots, so the record stays at two.
    screen.SetEnabled(false);
    third.GetComponent<engine::Button>()->Click();
    EXPECT_EQ(screen.selected.size(), 2u);
}

// floor(0 / 210) is 0 columns, which could not divide the egg count, so one column is the minimum.
// Two eggs then take two rows: 2 * 270 + 170 = 710.
TEST_F(EggSelectionTest, AGridNarrowerThanACellHoldsOneColumn) {
    PlaceScreen(2, 0.0f);
    engine().RunFrame();
    ASSERT_EQ(eggContent->childCount(), 2);
    EXPECT_FLOAT_EQ(eggContent->rectTransform()->sizeDelta().y, 2 * (250.0f + 20.0f) + 30 + 40 + 100);
}

TEST_F(WidgetsTest, ATaskRowShowsItsProgressInTheCompletedColourOnceDone) {
    // The first two fields are the input; the colour and the three flags are what the row must
    // show.
    struct Case {
        bool completed;
        bool overrideCompletion;
        std::string colour;
        bool rewardShown, completionShown, imageShown;
    };
    // The four combinations show that the override matters only for a completed task, where it
    // hides the progress text. The reward and the completed image depend on completion alone.
    const std::vector<Case> cases = {
        {false, false, "FFFFFF", true, true, false},
        {false, true, "FFFFFF", true, true, false},
        {true, false, "33CC00", false, true, true},
        {true, true, "33CC00", false, false, true},
    };
    for (const Case& c : cases) {
        auto& root = engine::GameObject::Create("Task", nullptr, true);
        auto& row = root.AddComponent<DailyTask>();
        row.SetTexts(&ScreenTemplates::AddText(root, "Name"), &ScreenTemplates::AddText(root, "Completion"),
                     &ScreenTemplates::AddText(root, "Reward"));
        row.SetTaskCompletedImage(&ScreenTemplates::AddImage(root, "Done"));
        // In hex, 0.2 * 255 = 51 is 33 and 0.8 * 255 = 204 is CC, which gives the "33CC00"
        // expected above.
        row.SetCompletedColor(engine::Color(0.2f, 0.8f, 0.0f, 1.0f));
        row.SetOverrideCompletion(c.overrideCompletion);
        TaskData task;
        task.Title = "Win 3 matches";
        task.Completed = c.completed;
        task.CurrentValue = c.completed ? 3 : 1;
        task.TargetValue = 3;
        task.Reward = 50;
        row.Init(task);
        engine().RunFrame();

        const std::string open = "<color=#" + c.colour + ">";
        EXPECT_EQ(UI::Find<engine::Text>("Task/Name").text(), open + "WIN 3 MATCHES</color>");
        EXPECT_EQ(UI::Find<engine::Text>("Task/Completion").text(),
                  open + std::to_string(task.CurrentValue) + "/3</color>");
        // The reward text is written even when its object is hidden, so it is checked in all four
        // cases.
        EXPECT_EQ(UI::Find<engine::Text>("Task/Reward").text(), open + "50 XP</color>");
        EXPECT_EQ(UI::FindObject("Task/Reward").activeSelf(), c.rewardShown) << c.completed;
        EXPECT_EQ(UI::FindObject("Task/Completion").activeSelf(), c.completionShown) << c.overrideCompletion;
        EXPECT_EQ(UI::FindObject("Task/Done").activeSelf(), c.imageShown);
        // Removed at once, because the next case creates another "Task" and the paths above must
        // not find the old one.
        engine::Object::DestroyImmediate(&root);
    }

    // A row without widgets still takes its task, and its colour follows the task's state.
    auto& bare = engine::GameObject::Create("Bare").AddComponent<DailyTask>();
    bare.SetCompletedColor(engine::Color(0.0f, 0.0f, 1.0f, 1.0f));
    TaskData task;
    task.Completed = true;
    bare.Init(task);
    EXPECT_EQ(bare.ColorHex(), "0000FF");
    // The same row goes back to white, so the completed colour is worked out from the current task
    // and does not stick.
    task.Completed = false;
    bare.Init(task);
    EXPECT_EQ(bare.ColorHex(), "FFFFFF");
}

}  // namespace
}  // namespace vxc
