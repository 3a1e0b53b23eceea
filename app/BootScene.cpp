/*
 * Registers a builder that gives the boot scene a canvas with one title text; the objects are made
 * when the builder runs.
 */
#include "app/BootScene.h"

#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "engine/ui/Text.h"

namespace vxc::app {

void BootScene::Register() {
    engine::SceneManager::RegisterScene(NAME, [](engine::Scene&) {
        auto& canvas = engine::GameObject::Create("Canvas", nullptr, true);
        auto& title = engine::GameObject::Create("Title", &canvas, true);
        title.AddComponent<engine::Text>().SetText(TITLE);
    });
}

}  // namespace vxc::app
