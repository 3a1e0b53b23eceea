#include "app/ClientScenes.h"

#include "core/LoadSceneManager.h"
#include "core/LocalDataStorage.h"
#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "engine/ui/Text.h"

namespace vxc::app {
namespace {

void BuildBootScene() {
    // The managers' start-up: the stored settings first, then the move to the menu.
    engine::GameObject::Create("LocalDataStorage").AddComponent<LocalDataStorage>();
    engine::GameObject::Create("LoadSceneManager").AddComponent<LoadSceneManager>();
}

void BuildMenuScene() {
    auto& canvas = engine::GameObject::Create("Canvas", nullptr, true);
    auto& title = engine::GameObject::Create("Title", &canvas, true);
    title.AddComponent<engine::Text>().SetText(ClientScenes::MENU_TITLE);
}

}  // namespace

void ClientScenes::Register() {
    engine::SceneManager::RegisterScene(BOOT_SCENE, [](engine::Scene&) { BuildBootScene(); });
    engine::SceneManager::RegisterScene(MENU_SCENE, [](engine::Scene&) { BuildMenuScene(); });
    engine::SceneManager::RegisterScene(COMBAT_SCENE, [](engine::Scene&) {});
    engine::SceneManager::RegisterScene(TUTORIAL_SCENE, [](engine::Scene&) {});
}

}  // namespace vxc::app
