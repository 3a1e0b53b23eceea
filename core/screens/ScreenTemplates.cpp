/*
 * Registers the popup templates, the plain canvas and one simple screen for each kind, and offers
 * helpers that build widgets in code. Register loops over the screen kinds and stores a factory
 * under each default name; when a factory runs, it builds the root, the BaseScreen and the labels
 * through AddText and AddButton. Registration has to come before a canvas controller asks for one
 * of these names. The helpers create an active child under the given parent and return a reference
 * to its widget, so callers can go on setting it up.
 */
#include "core/screens/ScreenTemplates.h"

#include <algorithm>
#include <cctype>

#include "core/screens/BaseScreen.h"
#include "core/screens/ErrorPopup.h"
#include "core/screens/LootboxRewardPopup.h"
#include "core/screens/PlainCanvasController.h"
#include "core/screens/UserItemRewardPopup.h"
#include "engine/Templates.h"

namespace vxc {
namespace {

constexpr char BACK_LABEL[] = "BACK";

// A stand-in screen of the kind: its name as "Title" and, except on the main menu (which has no
// back target), a "BackButton" that closes it.
void RegisterStandInScreen(GameScreenType gameScreenType) {
    std::string name = ScreenTemplates::DefaultScreenTemplate(gameScreenType);
    // The kind and the name are captured by value because the factory is kept and run after this
    // function has returned.
    engine::Templates::Register(name,
                                [gameScreenType, name](engine::GameObject& holder) -> engine::GameObject& {
                                    auto& root = engine::GameObject::Create(name, &holder, true);
                                    BaseScreen& screen = root.AddComponent<BaseScreen>();
                                    // Set on the component itself because code such as
                                    // ScreenManager::IsMainMenuActive recognises a screen by this
                                    // field, not by its object's name.
                                    screen.GameScreenType = gameScreenType;
                                    ScreenTemplates::AddText(root, "Title", name);
                                    if (gameScreenType != GameScreenType::MainMenu) {
                                        // The click handler holds a Ref and tests it, so a click
                                        // that arrives after the screen is destroyed does nothing.
                                        engine::Ref<BaseScreen> target(screen);
                                        ScreenTemplates::AddButton(root, "BackButton", BACK_LABEL, [target] {
                                            if (target) target->CloseScreen();
                                        });
                                    }
                                    return root;
                                });
}

}  // namespace

void ScreenTemplates::Register() {
    PlainCanvasController::RegisterTemplate();
    ErrorPopup::RegisterTemplate();
    UserItemRewardPopup::RegisterTemplate();
    LootboxRewardPopup::RegisterTemplate();
    // Covers the same range as the loop in MenuCanvasController's constructor, so each default
    // name stored there has a template here. The menu canvas itself is not among these
    // registrations; MenuCanvasController::RegisterTemplate adds it.
    for (int kind = static_cast<int>(GameScreenType::MainMenu);
         kind <= static_cast<int>(GameScreenType::AccountLink); ++kind) {
        RegisterStandInScreen(static_cast<GameScreenType>(kind));
    }
}

// Holds the same names as MenuCanvasController::DefaultScreenTemplate. The two tables must change
// together: a name altered in one alone would make the menu ask for a template that this
// registration does not provide.
std::string ScreenTemplates::DefaultScreenTemplate(GameScreenType gameScreenType) {
    using T = GameScreenType;
    switch (gameScreenType) {
        case T::MainMenu:
            return "MainMenuScreen";
        case T::Leaderboard:
            return "LeaderboardScreen";
        case T::MyAliens:
            return "MyAliensScreen";
        case T::Matchmaking:
            return "MatchmakingScreen";
        case T::Incubator:
            return "EggSelectionScreen";
        case T::EquippingOne:
            return "EquippingScreenOne";
        case T::WaitingForOpponent:
            return "WaitingForOpponentScreen";
        case T::EquippingTwo:
            return "EquippingScreenTwo";
        case T::Auth:
            return "AuthScreen";
        case T::AcceptGame:
            return "AcceptGameScreen";
        case T::Profile:
            return "ProfileScreen";
        case T::SeasonPass:
            return "SeasonPassScreen";
        case T::DailyTasks:
            return "DailyTasksScreen";
        case T::ChooseMode:
            return "ChooseModeScreen";
        case T::AvailableAliens:
            return "AvailableAliensScreen";
        case T::BattleArenaLeaderboard:
            return "BattleArenaLeaderboardScreen";
        case T::SettingsScreen:
            return "SettingsScreen";
        case T::Shop:
            return "ShopScreen";
        case T::GameRules:
            return "GameRulesScreen";
        case T::LuckyWheel:
            return "LuckyWheelScreen";
        case T::EggInsert:
            return "EggInsertScreen";
        case T::SkillTree:
            return "SkillTreeScreen";
        case T::Transmute:
            return "TransmuteScreen";
        case T::AccountLink:
            return "AccountLinkScreen";
        default:
            return "";
    }
}

engine::Text& ScreenTemplates::AddText(engine::GameObject& parent, const std::string& name,
                                       const std::string& text) {
    auto& widget = engine::GameObject::Create(name, &parent, true).AddComponent<engine::Text>();
    widget.SetText(text);
    return widget;
}

engine::Image& ScreenTemplates::AddImage(engine::GameObject& parent, const std::string& name) {
    return engine::GameObject::Create(name, &parent, true).AddComponent<engine::Image>();
}

engine::Button& ScreenTemplates::AddButton(engine::GameObject& parent, const std::string& name,
                                           const std::string& label, std::function<void()> onClick) {
    auto& object = engine::GameObject::Create(name, &parent, true);
    auto& button = object.AddComponent<engine::Button>();
    // The caption is a separate child object named Label, so code that changes a button's text has
    // to look for the text there and not on the button's own object.
    AddText(object, "Label", label);
    button.onClick.Subscribe(std::move(onClick));
    return button;
}

std::string ScreenTemplates::ToUpper(std::string text) {
    // Takes the byte as unsigned because toupper is undefined for negative values, which a plain
    // char may hold.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) {
        // Bytes from 0x80 up belong to multi-byte characters in UTF-8 and pass unchanged, so the
        // text stays valid: "café" becomes "CAFé".
        return c < 0x80 ? static_cast<char>(std::toupper(c)) : static_cast<char>(c);
    });
    return text;
}

}  // namespace vxc
