#include "app/ClientScenes.h"

#include "collection/CollectionTemplates.h"
#include "core/flow/LoadSceneManager.h"
#include "core/screens/MenuCanvasController.h"
#include "core/screens/PlainCanvasController.h"
#include "core/screens/ScreenTemplates.h"
#include "core/state/LocalDataStorage.h"
#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "engine/Templates.h"
#include "engine/ui/Text.h"

namespace vxc::app {
namespace {

void BuildBootScene() {
    // The managers' start-up: the stored settings first, then the move to the menu.
    engine::GameObject::Create("LocalDataStorage").AddComponent<LocalDataStorage>();
    engine::GameObject::Create("LoadSceneManager").AddComponent<LoadSceneManager>();
}

void BuildMenuScene() {
    // The menu canvas makes the screens and hosts the popups.
    engine::GameObject* canvas = engine::Templates::Instantiate(MenuCanvasController::TEMPLATE_NAME);
    auto& title = engine::GameObject::Create("Title", canvas, true);
    title.AddComponent<engine::Text>().SetText(ClientScenes::MENU_TITLE);
    title.SetAsFirstSibling();  // below the screens and popups
}

// The combat scenes have no screens, but their popups must be seen.
void BuildCombatScene() { engine::Templates::Instantiate(PlainCanvasController::TEMPLATE_NAME); }

}  // namespace

void ClientScenes::Register() {
    ScreenTemplates::Register();
    CollectionTemplates::Register();
    engine::SceneManager::RegisterScene(BOOT_SCENE, [](engine::Scene&) { BuildBootScene(); });
    engine::SceneManager::RegisterScene(MENU_SCENE, [](engine::Scene&) { BuildMenuScene(); });
    engine::SceneManager::RegisterScene(COMBAT_SCENE, [](engine::Scene&) { BuildCombatScene(); });
    engine::SceneManager::RegisterScene(TUTORIAL_SCENE, [](engine::Scene&) { BuildCombatScene(); });
}

}  // namespace vxc::app
