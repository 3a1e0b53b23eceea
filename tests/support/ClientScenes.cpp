/*
 * Registers the four client scenes with the engine, each running the test's builder for its name;
 * a scene with no entry in `content` is built empty.
 */
#include "tests/support/ClientScenes.h"

#include "engine/SceneManager.h"

namespace vxc::testing {

void RegisterClientScenes(const std::map<std::string, std::function<void()>>& content) {
    for (const char* name : {BOOT_SCENE, MENU_SCENE, COMBAT_SCENE, TUTORIAL_SCENE}) {
        auto it = content.find(name);
        std::function<void()> build = it == content.end() ? std::function<void()>() : it->second;
        // `build` is captured by value, so the callback does not depend on how long `content`
        // lives.
        engine::SceneManager::RegisterScene(name, [build](engine::Scene&) {
            if (build) build();
        });
    }
}

}  // namespace vxc::testing
