/*
 * Keeps the scene builders by name and turns load and unload requests into jobs queued on the
 * current engine. No scene is built or destroyed within these calls: an accepted request appends a
 * job stamped with the current frame and returns the operation that the caller can watch. The
 * lookups wrap the engine's shared scene data in Scene handles.
 */
#include "engine/SceneManager.h"

#include <stdexcept>

#include "engine/EngineState.h"

namespace vxc::engine {

void SceneManager::RegisterScene(const std::string& name, Builder builder) {
    EngineState::Current().builders[name] = std::move(builder);
}

bool SceneManager::IsSceneRegistered(const std::string& name) {
    auto& builders = EngineState::Current().builders;
    return builders.find(name) != builders.end();
}

AsyncOperationPtr SceneManager::LoadSceneAsync(const std::string& name, LoadSceneMode mode) {
    auto& state = EngineState::Current();
    if (state.builders.find(name) == state.builders.end()) {
        Debug::LogError("[SceneManager] LoadSceneAsync: no scene named '" + name + "'");
        return nullptr;
    }
    // Refused without a log entry, unlike an unknown name, so a null result has two possible
    // causes.
    if (state.quitting) return nullptr;
    auto operation = std::make_shared<AsyncOperation>();
    state.sceneJobs.push_back(EngineState::SceneJob{operation, false, name, mode, nullptr, state.frameCount});
    return operation;
}

AsyncOperationPtr SceneManager::UnloadSceneAsync(const std::string& name) {
    auto& state = EngineState::Current();
    std::shared_ptr<detail::SceneData> target;
    int staying = 0;
    // Counts the scenes that will remain loaded, the target included. With A and B loaded,
    // unloading A counts 2 and is accepted; unloading B right after counts 1, as A is already
    // marked, and is refused. Among scenes of the same name the first one not yet unloading is
    // taken.
    for (auto& scene : state.scenes) {
        if (!scene->loaded || scene->unloading) continue;
        ++staying;
        if (!target && scene->name == name) target = scene;
    }
    if (!target) return nullptr;
    if (staying <= 1) {
        Debug::LogWarning("[SceneManager] UnloadSceneAsync: '" + name + "' is the last loaded scene");
        return nullptr;
    }
    // Marked at the request rather than when the job runs, so that a second request cannot pick
    // the same scene.
    target->unloading = true;
    auto operation = std::make_shared<AsyncOperation>();
    state.sceneJobs.push_back(
        EngineState::SceneJob{operation, true, name, LoadSceneMode::Additive, target, state.frameCount});
    return operation;
}

bool SceneManager::SetActiveScene(const Scene& scene) {
    // The persistent scene is refused even while it is loaded.
    if (!scene._data || !scene._data->loaded || scene._data->persistent) return false;
    EngineState::Current().active = scene._data;
    return true;
}

Scene SceneManager::GetActiveScene() { return Scene(EngineState::Current().active); }

int SceneManager::sceneCount() { return static_cast<int>(EngineState::Current().scenes.size()); }

Scene SceneManager::GetSceneAt(int index) {
    auto& scenes = EngineState::Current().scenes;
    if (index < 0 || index >= static_cast<int>(scenes.size())) {
        throw std::out_of_range("SceneManager::GetSceneAt: no scene " + std::to_string(index));
    }
    return Scene(scenes[static_cast<std::size_t>(index)]);
}

Scene SceneManager::GetSceneByName(const std::string& name) {
    for (auto& scene : EngineState::Current().scenes) {
        if (scene->name == name) return Scene(scene);
    }
    return {};
}

}  // namespace vxc::engine
