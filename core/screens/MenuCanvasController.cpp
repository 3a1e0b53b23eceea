/*
 * Maps screen kinds to template names and to back targets, and builds the screen objects of the
 * menu. The constructor fills the map with default names, SetScreenTemplate may replace one, and
 * GetRelevantScreen looks the name up and instantiates it under the spawn transform.
 * GetActiveGameScreen works from a fixed switch and reads no state, so a changed template name
 * does not alter where a screen leads back to. The factory in RegisterTemplate sets the spawn
 * object while it builds the canvas, because GetRelevantScreen creates its screens there.
 */
#include "core/screens/MenuCanvasController.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Templates.h"

namespace vxc {
namespace {

using T = GameScreenType;

// These bounds drive both the constructor's loop and IsScreen, so every value between them counts
// as a screen. A kind added after AccountLink gets no template until LAST_SCREEN moves with it.
constexpr T FIRST_SCREEN = T::MainMenu;
constexpr T LAST_SCREEN = T::AccountLink;

bool IsScreen(T type) {
    return static_cast<int>(type) >= static_cast<int>(FIRST_SCREEN) &&
           static_cast<int>(type) <= static_cast<int>(LAST_SCREEN);
}

}  // namespace

MenuCanvasController::MenuCanvasController() {
    // Walks the enum by integer value, so a value inside the range that has no case in
    // DefaultScreenTemplate would be stored with an empty name.
    for (int kind = static_cast<int>(FIRST_SCREEN); kind <= static_cast<int>(LAST_SCREEN); ++kind) {
        _screenTemplates[static_cast<T>(kind)] = DefaultScreenTemplate(static_cast<T>(kind));
    }
}

std::string MenuCanvasController::DefaultScreenTemplate(GameScreenType gameScreenType) {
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

// A kind outside the range is dropped without an error. That keeps it out of the map, which is
// what makes GetRelevantScreen answer null for it.
void MenuCanvasController::SetScreenTemplate(GameScreenType gameScreenType, std::string templateName) {
    if (IsScreen(gameScreenType)) _screenTemplates[gameScreenType] = std::move(templateName);
}

BaseScreen* MenuCanvasController::GetRelevantScreen(GameScreenType gameScreenType) {
    auto found = _screenTemplates.find(gameScreenType);
    if (found == _screenTemplates.end()) return nullptr;
    engine::GameObject* object = engine::Templates::Instantiate(found->second, &SpawnTransform());
    if (!object) return nullptr;
    auto* screen = object->GetComponent<BaseScreen>();
    if (!screen) {
        engine::Debug::LogError("[MenuCanvasController] GetRelevantScreen: the template '" + found->second +
                                "' holds no screen");
        // The object was already created under the spawn transform, so without this it would stay
        // there as a child nobody uses. The screen pointer is null on this path, so the caller
        // still gets null.
        engine::Object::Destroy(object);
    }
    return screen;
}

// Closing one screen after another follows this table until None. From EggInsert the steps are
// LuckyWheel, Shop, MainMenu and then None; from Transmute they are SkillTree and then None.
GameScreenType MenuCanvasController::GetActiveGameScreen(GameScreenType gameScreenType) {
    switch (gameScreenType) {
        case T::Leaderboard:
        case T::MyAliens:
        case T::EquippingOne:
        case T::WaitingForOpponent:
        case T::EquippingTwo:
        case T::Auth:
        case T::Profile:
        case T::SeasonPass:
        case T::DailyTasks:
        case T::ChooseMode:
        case T::SettingsScreen:
        case T::Shop:
        case T::AccountLink:
            return T::MainMenu;
        case T::Matchmaking:
        case T::AcceptGame:
        case T::AvailableAliens:
            return T::ChooseMode;
        case T::Incubator:
            return T::MyAliens;
        case T::BattleArenaLeaderboard:
            return T::AvailableAliens;
        case T::GameRules:
            return T::SettingsScreen;
        case T::LuckyWheel:
            return T::Shop;
        case T::EggInsert:
            return T::LuckyWheel;
        case T::Transmute:
            return T::SkillTree;
        default:
            return T::None;
    }
}

void MenuCanvasController::RegisterTemplate() {
    engine::Templates::Register(TEMPLATE_NAME, [](engine::GameObject& holder) -> engine::GameObject& {
        auto& root = engine::GameObject::Create("Canvas", &holder, true);
        auto& controller = root.AddComponent<MenuCanvasController>();
        controller.SetSpawnTransform(&engine::GameObject::Create("Spawn", &root, true));
        return root;
    });
}

}  // namespace vxc
