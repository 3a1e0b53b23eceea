// The screen framework driven as the menu does: ScreenEvents raised by screens and buttons, the
// menu canvas controller's registry, factory and back table, popups, and the tab-like groups.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/screens/BaseScreen.h"
#include "core/screens/CanvasModifier.h"
#include "core/screens/PanelController.h"
#include "core/screens/Popup.h"
#include "core/screens/ScreenManager.h"
#include "core/screens/ScreenTemplates.h"
#include "core/screens/VersionDisplay.h"
#include "core/state/ScreenEvents.h"
#include "core/widgets/ButtonHighlight.h"
#include "core/widgets/ButtonToggler.h"
#include "engine/Application.h"
#include "engine/Device.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Templates.h"
#include "engine/ui/UI.h"
#include "menu/MenuCanvasController.h"
#include "tests/support/EngineFixture.h"

namespace vxc {
namespace {

using engine::UI;
using T = GameScreenType;

// Parent of the screens the controller makes; the paths and child counts in these tests start from
// it.
constexpr char SPAWN[] = "Canvas/Spawn";

// Works because a screen's object is named after the template it was made from.
std::string ScreenPath(T type) {
    return std::string(SPAWN) + "/" + ScreenTemplates::DefaultScreenTemplate(type);
}

// Gives each test a fresh menu canvas whose controller listens to ScreenEvents. Tests raise the
// events, or click buttons, and then look at the object tree, the controller's registry and the
// active screen.
class ScreenFrameworkTest : public testing::EngineFixture {
protected:
    ScreenFrameworkTest() {
        // Device state is static and outlives a test, so it is reset before the canvas is made and
        // again in TearDown. The templates must be registered before the canvas is instantiated
        // from one.
        engine::Device::Reset();
        ScreenTemplates::Register();
        MenuCanvasController::RegisterTemplate();
        canvas = engine::Templates::Instantiate(MenuCanvasController::TEMPLATE_NAME);
        controller = canvas->GetComponent<MenuCanvasController>();
        engine().RunFrame();
    }
    void TearDown() override {
        // The engine goes down first, so anything its teardown still changes on the device is
        // cleared by the reset that follows.
        EngineFixture::TearDown();
        engine::Device::Reset();
    }

    // The screen of the kind as the player sees it: present and shown.
    static bool Shown(T type) {
        // A destroyed screen gives null and a hidden one is inactive, so both count as not shown.
        engine::GameObject* object = UI::TryFindObject(ScreenPath(type));
        return object && object->activeInHierarchy();
    }
    // Counts direct children by name whether active or not. A lookup by path finds one object and
    // would not reveal a second copy of the same screen.
    static int CountOnCanvas(T type) {
        int count = 0;
        engine::GameObject& spawn = UI::FindObject(SPAWN);
        for (int i = 0; i < spawn.childCount(); ++i) {
            count += spawn.GetChild(i).name() == ScreenTemplates::DefaultScreenTemplate(type);
        }
        return count;
    }
    // Null when no screen is active, so a test may only dereference it where a screen is known to
    // be open.
    static BaseScreen* Active() { return ScreenManager::Instance()->ActiveGameScreen(); }

    // Both pointers refer to objects owned by the engine; once the canvas has been destroyed
    // neither may be used.
    engine::GameObject* canvas = nullptr;
    MenuCanvasController* controller = nullptr;
};

TEST_F(ScreenFrameworkTest, ScreensOpenCloseAndGoBackAsThePlayerNavigates) {
    // Opening is synchronous: the screen is made, registered and shown before the call returns, so
    // no frame is needed before the checks.
    ScreenEvents::OnGameScreenOpenedInvoke(T::MainMenu);
    ASSERT_TRUE(Shown(T::MainMenu)) << UI::Dump();
    EXPECT_EQ(Active()->GameScreenType, T::MainMenu);

    // The main menu leads to the shop: it closes itself (no back target), then opens the shop.
    controller->GetRegisteredScreen(T::MainMenu)->CloseScreen();
    ScreenEvents::OnGameScreenOpenedInvoke(T::Shop);
    // A closed screen is destroyed at the end of the frame, so one must run before the menu can be
    // seen to be gone.
    engine().RunFrame();
    EXPECT_FALSE(Shown(T::MainMenu)) << UI::Dump();
    ASSERT_TRUE(Shown(T::Shop)) << UI::Dump();
    EXPECT_EQ(Active()->GameScreenType, T::Shop);

    // Shop -> lucky wheel -> egg insert, each opened over the last, then back twice.
    BaseScreen* shop = controller->GetRegisteredScreen(T::Shop);
    ScreenEvents::OnGameScreenOpenedInvoke(T::LuckyWheel);
    engine().RunFrame();
    EXPECT_EQ(Active()->GameScreenType, T::LuckyWheel);
    ScreenEvents::OnGameScreenOpenedInvoke(T::EggInsert);
    engine().RunFrame();

    ASSERT_TRUE(UI::Click(ScreenPath(T::EggInsert) + "/BackButton")) << UI::Dump();
    engine().RunFrame();
    EXPECT_FALSE(UI::TryFindObject(ScreenPath(T::EggInsert))) << UI::Dump();
    EXPECT_TRUE(Shown(T::LuckyWheel)) << UI::Dump();

    ASSERT_TRUE(UI::Click(ScreenPath(T::LuckyWheel) + "/BackButton")) << UI::Dump();
    engine().RunFrame();
    ASSERT_TRUE(Shown(T::Shop)) << UI::Dump();
    // The same pointer as before the wheel was opened: the shop stayed alive underneath and was
    // activated again, not built anew.
    EXPECT_EQ(controller->GetRegisteredScreen(T::Shop), shop);
    EXPECT_EQ(CountOnCanvas(T::Shop), 1) << UI::Dump();

    // The shop's back target, the main menu, comes back as a fresh instance.
    ASSERT_TRUE(UI::Click(ScreenPath(T::Shop) + "/BackButton")) << UI::Dump();
    engine().RunFrame();
    EXPECT_TRUE(Shown(T::MainMenu)) << UI::Dump();
    EXPECT_FALSE(UI::TryFindObject(ScreenPath(T::Shop))) << UI::Dump();
    EXPECT_EQ(Active()->GameScreenType, T::MainMenu);
    // Only the new main menu remains, so the earlier screens left nothing behind.
    EXPECT_EQ(UI::FindObject(SPAWN).childCount(), 1) << UI::Dump();
}

TEST_F(ScreenFrameworkTest, BackTableNamesTheScreenThatComesBack) {
    // Each pair is a kind and the kind its back button leads to. From EggInsert the chain runs
    // LuckyWheel, Shop, MainMenu, None, which is the way back walked in the navigation test. The
    // kinds run from 0 to 24; the casts to 25 and -1 lie just outside and must give None.
    const std::vector<std::pair<T, T>> table = {
        {T::None, T::None},
        {T::MainMenu, T::None},
        {T::Leaderboard, T::MainMenu},
        {T::MyAliens, T::MainMenu},
        {T::Matchmaking, T::ChooseMode},
        {T::Incubator, T::MyAliens},
        {T::EquippingOne, T::MainMenu},
        {T::WaitingForOpponent, T::MainMenu},
        {T::EquippingTwo, T::MainMenu},
        {T::Auth, T::MainMenu},
        {T::AcceptGame, T::ChooseMode},
        {T::Profile, T::MainMenu},
        {T::SeasonPass, T::MainMenu},
        {T::DailyTasks, T::MainMenu},
        {T::ChooseMode, T::MainMenu},
        {T::AvailableAliens, T::ChooseMode},
        {T::BattleArenaLeaderboard, T::AvailableAliens},
        {T::SettingsScreen, T::MainMenu},
        {T::Shop, T::MainMenu},
        {T::GameRules, T::SettingsScreen},
        {T::LuckyWheel, T::Shop},
        {T::EggInsert, T::LuckyWheel},
        {T::SkillTree, T::None},
        {T::Transmute, T::SkillTree},
        {T::AccountLink, T::MainMenu},
        {static_cast<T>(25), T::None},
        {static_cast<T>(-1), T::None},
    };
    for (const auto& [kind, back] : table) {
        // Despite its name, this call answers with the back target of the kind passed in, not with
        // the screen that is active now.
        EXPECT_EQ(controller->GetActiveGameScreen(kind), back) << "kind " << static_cast<int>(kind);
    }
}

TEST_F(ScreenFrameworkTest, FactoryMakesEachKindFromItsTemplateUnderTheSpawn) {
    // Calls the factory directly, without an event. The range covers the kinds from MainMenu to
    // AccountLink, so a kind added after them needs a higher bound here.
    for (int kind = 1; kind <= 24; ++kind) {
        BaseScreen* screen = controller->GetRelevantScreen(static_cast<T>(kind));
        ASSERT_NE(screen, nullptr) << "kind " << kind;
        EXPECT_EQ(screen->GameScreenType, static_cast<T>(kind));
        EXPECT_EQ(screen->gameObject().parent(), &UI::FindObject(SPAWN));
        EXPECT_TRUE(screen->gameObject().activeInHierarchy());
    }
    // The two equipping kinds have templates of their own.
    EXPECT_NE(ScreenTemplates::DefaultScreenTemplate(T::EquippingOne),
              ScreenTemplates::DefaultScreenTemplate(T::EquippingTwo));
    // Counted after the loop, so the comparison below shows that a refused kind leaves no stray
    // object besides returning null.
    int children = UI::FindObject(SPAWN).childCount();
    EXPECT_EQ(controller->GetRelevantScreen(T::None), nullptr);
    EXPECT_EQ(controller->GetRelevantScreen(static_cast<T>(25)), nullptr);
    EXPECT_EQ(UI::FindObject(SPAWN).childCount(), children);
}

TEST_F(ScreenFrameworkTest, OpeningALiveScreenOnlyActivatesItAgain) {
    ScreenEvents::OnGameScreenOpenedInvoke(T::Profile);
    BaseScreen* profile = controller->GetRegisteredScreen(T::Profile);
    ScreenEvents::OnGameScreenOpenedInvoke(T::DailyTasks);
    // Hidden by hand, so that the second opening has something visible to do.
    profile->gameObject().SetActive(false);
    engine().RunFrame();

    ScreenEvents::OnGameScreenOpenedInvoke(T::Profile);
    engine().RunFrame();
    EXPECT_TRUE(Shown(T::Profile)) << UI::Dump();
    EXPECT_EQ(CountOnCanvas(T::Profile), 1) << UI::Dump();
    EXPECT_EQ(controller->GetRegisteredScreen(T::Profile), profile);
    // Activating a registered screen again leaves the active screen alone. DailyTasks was the last
    // one newly made, so it stays active although Profile was opened after it.
    EXPECT_EQ(Active()->GameScreenType, T::DailyTasks);
}

TEST_F(ScreenFrameworkTest, OpeningNoneOrAKindWithoutTemplateChangesNothing) {
    engine::LogCapture log;
    // Points the kind at a template nobody registered, so the factory has nothing to make the
    // screen from.
    controller->SetScreenTemplate(T::Leaderboard, "NoSuchTemplate");
    ScreenEvents::OnGameScreenOpenedInvoke(T::MainMenu);
    BaseScreen* before = Active();
    // The dump serves as a snapshot of the UI; comparing it whole catches an object added, removed
    // or hidden anywhere it covers.
    std::string dump = UI::Dump();

    ScreenEvents::OnGameScreenOpenedInvoke(T::None);
    ScreenEvents::OnGameScreenOpenedInvoke(T::Leaderboard);
    engine().RunFrame();
    EXPECT_EQ(UI::Dump(), dump);
    EXPECT_EQ(Active(), before);
    EXPECT_FALSE(controller->IsRegistered(T::None));
    EXPECT_FALSE(controller->IsRegistered(T::Leaderboard));
}

TEST_F(ScreenFrameworkTest, ClosingAKindThatIsNotRegisteredShowsNoBackTarget) {
    // The back table gives MainMenu for Shop, yet no menu may appear: a kind that was never opened
    // has nothing to go back from.
    ScreenEvents::OnGameScreenClosedInvoke(T::Shop);
    engine().RunFrame();
    EXPECT_EQ(UI::FindObject(SPAWN).childCount(), 0) << UI::Dump();
    EXPECT_EQ(Active(), nullptr);
}

TEST_F(ScreenFrameworkTest, ClosingAScreenWithoutBackTargetOnlyDestroysIt) {
    // SkillTree's back target is None, so closing it must leave the spawn empty.
    ScreenEvents::OnGameScreenOpenedInvoke(T::SkillTree);
    engine().RunFrame();
    ASSERT_TRUE(UI::Click(ScreenPath(T::SkillTree) + "/BackButton")) << UI::Dump();
    engine().RunFrame();
    EXPECT_EQ(UI::FindObject(SPAWN).childCount(), 0) << UI::Dump();
    EXPECT_FALSE(controller->IsRegistered(T::SkillTree));
}

TEST_F(ScreenFrameworkTest, ClosingReactivatesALiveBackTargetAndKeepsTheActiveScreen) {
    ScreenEvents::OnGameScreenOpenedInvoke(T::ChooseMode);
    BaseScreen* chooseMode = controller->GetRegisteredScreen(T::ChooseMode);
    // ChooseMode is the back target of Matchmaking. It is hidden but still registered, so the
    // close has to find and show it again instead of making another.
    chooseMode->gameObject().SetActive(false);
    ScreenEvents::OnGameScreenOpenedInvoke(T::Matchmaking);
    BaseScreen* matchmaking = controller->GetRegisteredScreen(T::Matchmaking);
    engine().RunFrame();

    matchmaking->CloseScreen();
    EXPECT_EQ(Active(), matchmaking);  // until it is gone at the end of the frame
    engine().RunFrame();
    EXPECT_TRUE(Shown(T::ChooseMode)) << UI::Dump();
    EXPECT_EQ(controller->GetRegisteredScreen(T::ChooseMode), chooseMode);
    EXPECT_EQ(CountOnCanvas(T::ChooseMode), 1);
    EXPECT_FALSE(controller->IsRegistered(T::Matchmaking));
    // The active screen was not set by the re-activation; the closed one reads as none now.
    EXPECT_EQ(Active(), nullptr);
}

TEST_F(ScreenFrameworkTest, DestroyingAScreenShowsNothingInItsPlace) {
    ScreenEvents::OnGameScreenOpenedInvoke(T::Shop);
    // Unlike CloseScreen, this skips the back table: the shop would lead to the main menu, but
    // nothing takes its place.
    controller->GetRegisteredScreen(T::Shop)->DestroyScreen();
    engine().RunFrame();
    EXPECT_EQ(UI::FindObject(SPAWN).childCount(), 0) << UI::Dump();
    EXPECT_FALSE(controller->IsRegistered(T::Shop));

    // Opening it again makes a fresh instance.
    ScreenEvents::OnGameScreenOpenedInvoke(T::Shop);
    EXPECT_TRUE(Shown(T::Shop)) << UI::Dump();
}

TEST_F(ScreenFrameworkTest, ADisabledControllerReactsToNothing) {
    // A disabled controller no longer listens to the static ScreenEvents; enabling it makes it
    // listen again.
    controller->SetEnabled(false);
    ScreenEvents::OnGameScreenOpenedInvoke(T::Shop);
    EXPECT_EQ(UI::FindObject(SPAWN).childCount(), 0);
    controller->SetEnabled(true);
    ScreenEvents::OnGameScreenOpenedInvoke(T::Shop);
    EXPECT_TRUE(Shown(T::Shop)) << UI::Dump();

    // Destroyed with its scene, it hears nothing either.
    engine::Object::Destroy(canvas);
    engine().RunFrame();
    ScreenEvents::OnGameScreenOpenedInvoke(T::MainMenu);
    // The event is static and outlives the canvas, so a handler left behind would run on a
    // destroyed controller.
    EXPECT_FALSE(ScreenEvents::OnGameScreenOpened.HasSubscribers());
}

TEST_F(ScreenFrameworkTest, ScreenEventsCallHandlersInOrderOverTheListAsTheRaiseBegan) {
    // Takes the controller off the event, leaving the handlers subscribed below as the only ones
    // heard.
    controller->SetEnabled(false);
    ScreenEvents::OnGameScreenClosedInvoke(T::Shop);  // nobody listens: nothing happens

    std::vector<std::string> heard;
    // Declared ahead of the first handler, which captures it by reference, and filled in only when
    // the second handler subscribes. The value is read during the raise, by which time it is set.
    engine::SubscriptionId second = 0;
    engine::Subscription first(ScreenEvents::OnGameScreenClosed, [&](T type) {
        heard.push_back("first " + std::to_string(static_cast<int>(type)));
        ScreenEvents::OnGameScreenClosed.Unsubscribe(second);
    });
    second = ScreenEvents::OnGameScreenClosed.Subscribe([&](T) { heard.push_back("second"); });
    engine::Subscription third(ScreenEvents::OnGameScreenClosed, [&](T) { heard.push_back("third"); });

    ScreenEvents::OnGameScreenClosedInvoke(T::Shop);
    // The first handler removes the second while the raise is under way. The removed handler must
    // not run any more, and the third must not be skipped because the list became shorter. 18 is
    // the number of T::Shop.
    EXPECT_EQ(heard, (std::vector<std::string>{"first 18", "third"}));
}

// Adds nothing, so the tests see the behaviour of Popup alone.
class TestPopup : public Popup {};

class PopupTest : public ScreenFrameworkTest {
protected:
    // A popup set up as a template would, then woken under the spawn.
    Popup& MakePopup(bool autoHide, bool destroyOnClose) {
        auto& object = engine::GameObject::Create("TestPopup", &UI::FindObject(SPAWN));
        // Kept inactive while the component is added and set up. Otherwise the popup would wake
        // before its timer and close behaviour were configured.
        object.SetActive(false);
        auto& popup = object.AddComponent<TestPopup>();
        popup.SetAutoHide(autoHide, 3.0f);
        popup.SetDestroyOnClose(destroyOnClose);
        object.SetActive(true);
        return popup;
    }
};

TEST_F(PopupTest, AnAutoHidingPopupClosesAfterItsTimeUnlessCancelled) {
    MakePopup(true, true);
    // The timer is 3 seconds: at 2.9 the popup is still there, and at 3.1 it has gone.
    engine().RunFor(2.9);
    EXPECT_TRUE(UI::TryFindObject(std::string(SPAWN) + "/TestPopup"));
    engine().RunFor(0.2);
    EXPECT_FALSE(UI::TryFindObject(std::string(SPAWN) + "/TestPopup"));

    // Takes the name of the first popup, which is why that one had to be gone before. Cancelled
    // after 1 second, it is still present at 11, well past its 3.
    Popup& kept = MakePopup(true, true);
    engine().RunFor(1.0);
    kept.CancelAutoHide();
    engine().RunFor(10.0);
    EXPECT_TRUE(UI::TryFindObject(std::string(SPAWN) + "/TestPopup"));
}

TEST_F(PopupTest, APopupThatStaysIsOnlyHiddenByClosing) {
    Popup& popup = MakePopup(true, false);
    engine().RunFor(3.1);
    engine::GameObject* object = UI::TryFindObject(std::string(SPAWN) + "/TestPopup");
    ASSERT_TRUE(object);
    // Found but inactive: with destroy-on-close off, the timer only hides the object, and lookup
    // by path still reaches it.
    EXPECT_FALSE(object->activeSelf());
    object->SetActive(true);  // shown again
    // Closed straight after being shown, so only one frame passes and the 3 second timer cannot be
    // what hides it this time.
    popup.Close();
    engine().RunFrame();
    EXPECT_TRUE(UI::TryFindObject(std::string(SPAWN) + "/TestPopup"));
    EXPECT_FALSE(object->activeSelf());

    // The opposite settings: no timer, so it outlasts ten seconds, and closing destroys it.
    Popup& plain = MakePopup(false, true);
    engine().RunFor(10.0);
    ASSERT_TRUE(plain.IsActiveAndEnabled());
    plain.Close();
    engine().RunFrame();
    // Only the popup that stays is left (the canvas's own sign-in screen may stand beside it).
    int popups = 0;
    engine::GameObject& spawn = UI::FindObject(SPAWN);
    // Both popups share one name, so a lookup could not tell whether the second had gone; counting
    // can.
    for (int i = 0; i < spawn.childCount(); ++i) popups += spawn.GetChild(i).name() == "TestPopup";
    EXPECT_EQ(popups, 1);
}

// The numbers 0, 1 and 2 reappear in the object names and in the journal entries.
enum class Tab { Profile, Collectibles, Settings };

// Records the order in which the group asks for visuals.
class RecordingToggler : public ButtonToggler<Tab> {
public:
    // Must be set before the first ToggleVisual, which uses it unchecked. The togglers and the
    // group's switch handler write to the same journal, so their relative order can be compared.
    std::vector<std::string>* journal = nullptr;
    void ToggleVisual(bool selected) override {
        // The base still switches the Selected and Unselected objects, so tests can check the real
        // visuals beside the journal.
        ButtonToggler::ToggleVisual(selected);
        journal->push_back(std::to_string(static_cast<int>(Type)) + (selected ? " on" : " off"));
    }
};

class ButtonGroupTest : public testing::EngineFixture {
protected:
    ButtonGroupTest() {
        auto& root = engine::GameObject::Create("Tabs");
        // Held inactive until the end, because the group starts listening to the togglers in its
        // list when it is enabled. A toggler added after that would go unheard.
        root.SetActive(false);
        group = &root.AddComponent<PanelController<Tab, RecordingToggler>>();
        for (Tab tab : {Tab::Profile, Tab::Collectibles, Tab::Settings}) {
            auto& toggler = MakeToggler(root, tab);
            group->ButtonTogglers().push_back(toggler);
        }
        group->OnPanelSwitched.Subscribe(
            [this](Tab tab) { journal.push_back("switched " + std::to_string(static_cast<int>(tab))); });
        root.SetActive(true);
    }

    // Used for the three regular tabs and for the late one, and names the object after the tab's
    // number, such as Tab1. It does not add the toggler to the group's list; the caller does that.
    RecordingToggler& MakeToggler(engine::GameObject& root, Tab tab) {
        auto& object = engine::GameObject::Create("Tab" + std::to_string(static_cast<int>(tab)), &root);
        auto& toggler = object.AddComponent<RecordingToggler>();
        toggler.Type = tab;
        toggler.journal = &journal;
        // C++ leaves open which of the two arguments is evaluated first, so the order of these
        // children is not fixed; tests find them by name.
        toggler.SetVisuals(&engine::GameObject::Create("Selected", &object),
                           &engine::GameObject::Create("Unselected", &object));
        togglers.push_back(&toggler);
        return toggler;
    }
    // Looks at the object's own flag, so the result does not depend on whether its parents are
    // active.
    static bool Visible(const std::string& path) { return UI::FindObject(path).activeSelf(); }

    PanelController<Tab, RecordingToggler>* group = nullptr;
    // In order of creation, so the index of a regular tab equals its number.
    std::vector<RecordingToggler*> togglers;
    std::vector<std::string> journal;
};

TEST_F(ButtonGroupTest, PressingOneTogglerSelectsItAndUnselectsTheOthersInListOrder) {
    togglers[1]->Select();
    // The group goes through its list in order, telling each toggler on or off, and raises
    // OnPanelSwitched only after the last. Handlers of that event therefore find the visuals
    // already settled.
    EXPECT_EQ(journal, (std::vector<std::string>{"0 off", "1 on", "2 off", "switched 1"}));
    EXPECT_TRUE(Visible("Tabs/Tab1/Selected"));
    EXPECT_FALSE(Visible("Tabs/Tab1/Unselected"));
    EXPECT_FALSE(Visible("Tabs/Tab0/Selected"));
    EXPECT_TRUE(Visible("Tabs/Tab2/Unselected"));
    EXPECT_TRUE(togglers[1]->IsSelected());
}

TEST_F(ButtonGroupTest, ATogglerAddedWhileEnabledIsHeardOnlyAfterReEnabling) {
    auto& late = MakeToggler(UI::FindObject("Tabs"), static_cast<Tab>(3));
    group->ButtonTogglers().push_back(late);
    late.Select();
    // Not even the toggler's own visual changed: Select only announces the press, and the group
    // does the toggling.
    EXPECT_EQ(journal, std::vector<std::string>{});

    group->SetEnabled(false);
    // While disabled, the group does not hear the togglers it already knew either.
    togglers[0]->Select();
    EXPECT_EQ(journal, std::vector<std::string>{});
    // Enabling goes through the list as it is now, which takes in the fourth toggler.
    group->SetEnabled(true);
    late.Select();
    EXPECT_EQ(journal.back(), "switched 3");
    // Three togglers off, one on, and the switch make five entries. A toggler subscribed twice
    // would have added more.
    EXPECT_EQ(journal.size(), 5u);
}

TEST_F(ScreenFrameworkTest, SmallComponentsSetUpWhenTheyStart) {
    // Set before the widgets wake, since VersionDisplay fills its text when it starts.
    engine::Application::SetVersion("1.4.2");
    auto& root = engine::GameObject::Create("Widgets", nullptr, true);
    // The components are wired to their targets while the root is inactive, so they find them in
    // place when it is activated.
    root.SetActive(false);
    auto& version = ScreenTemplates::AddText(root, "Version");
    root.AddComponent<VersionDisplay>().SetVersionText(&version);
    auto& panel = engine::GameObject::Create("Square", &root, true);
    // Each axis differs from one, so a reset that missed an axis would be noticed.
    panel.transform().SetLocalScale({0.5f, 2.0f, 3.0f});
    auto& overlay = ScreenTemplates::AddImage(root, "Overlay");
    // Switched off beforehand, so that finding it enabled later shows the modifier's work.
    overlay.SetEnabled(false);
    auto& modifier = root.AddComponent<CanvasModifier>();
    modifier.SetSquarePanel(&panel);
    modifier.SetOverlay(&overlay);
    auto& highlight = engine::GameObject::Create("Highlight", &root);
    auto& button = root.AddComponent<ButtonHighlight>();
    button.SetHighlight(&highlight);
    root.SetActive(true);
    engine().RunFrame();

    EXPECT_EQ(UI::ReadText("Widgets/Version"), "VERSION: 1.4.2");
    EXPECT_EQ(panel.transform().localScale(), engine::Vector3::One());
    EXPECT_TRUE(overlay.IsEnabled());
    button.UnhighlightButton();
    EXPECT_FALSE(highlight.activeSelf());
    button.HighlightButton();
    EXPECT_TRUE(highlight.activeSelf());
}

}  // namespace
}  // namespace vxc
