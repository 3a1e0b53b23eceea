#pragma once
// SceneManager: scenes built by registered builders, loaded and unloaded over frames.
//
// A load asked in frame F (or between F and F+1) goes: progress 0 at the call; in the
// scene step of F+1, F+2 and F+3 it rises to 0.3, 0.6, 0.9; in the scene step of F+4 the
// scene is built: in Single mode every other scene except the keep-across-scenes one is
// unloaded first (its objects destroyed) and the new scene becomes active; then the
// builder runs (root objects it creates go to the new scene; their Awake/OnEnable run as
// they are created and their Start in the next frame); then progress is 1, isDone is
// true and `completed` is raised. An Additive load leaves the active scene as it was.
// An unload asked in frame F destroys the scene's objects in the scene step of F+1 and
// completes there. The active scene, when unloaded, passes to the first loaded scene.
// Builders, scenes and the active scene belong to the current engine.

#include <functional>
#include <string>

#include "engine/AsyncOperation.h"
#include "engine/Scene.h"

namespace vxc::engine {

enum class LoadSceneMode { Single, Additive };

class SceneManager {
public:
    using Builder = std::function<void(Scene& scene)>;

    // Replaces an earlier builder of the same name.
    static void RegisterScene(const std::string& name, Builder builder);
    static bool IsSceneRegistered(const std::string& name);

    // Null, with an error logged, when no builder has the name.
    static AsyncOperationPtr LoadSceneAsync(const std::string& name,
                                            LoadSceneMode mode = LoadSceneMode::Single);
    // Null when no loaded scene (not already unloading) has the name, or when it is the
    // last loaded scene.
    static AsyncOperationPtr UnloadSceneAsync(const std::string& name);

    // False (nothing changes) unless the scene is loaded.
    static bool SetActiveScene(const Scene& scene);
    static Scene GetActiveScene();
    // Loaded scenes in load order; the keep-across-scenes one is not among them.
    static int sceneCount();
    static Scene GetSceneAt(int index);  // throws std::out_of_range
    // The first loaded scene with the name, or an invalid Scene.
    static Scene GetSceneByName(const std::string& name);
};

}  // namespace vxc::engine
