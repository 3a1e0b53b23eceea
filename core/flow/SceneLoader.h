#pragma once
// SceneLoader: moves between scenes, one load at a time, reporting progress and completion
// through static events.
//
// Timeline of a load carried out in frame F (see engine/SceneManager.h for the engine's part):
// - at once: the scene to unload (if any) starts unloading, and the load starts; its progress
//   is raised every frame while below MAX_LOAD_PROGRESS;
// - when the engine completes the load: the scene becomes the active scene (when asked;
//   OnSceneMadeActive), and one frame later OnSceneLoadDone is raised with it, then the
//   request's own onLoadDone handlers run;
// - in the same frame as the completion the load routine sees progress 1: it raises it, the
//   loader is free again, onSuccess runs and the next queued request is carried out.
// - an unload completes in the engine's next scene step; OnSceneUnloadDone follows one frame
//   later with the scene of that unload. A scene that is not loaded gets no unload and no event.
//
// A request made while a load runs is queued and carried out after it, in order, so every
// request ends in its target scene. A request equal to the latest pending one (same scene,
// mode, activation and scene to unload) joins it instead: its callbacks run with that load.
// A load that the engine refuses (no scene of that name) is logged as an error and ends with
// no completion; the queue goes on.
//
// The loader's routines run on a hidden host object that survives scene loads, so a single
// mode load cannot stop its own routine. Quitting drops what is queued. Main thread only.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "core/flow/DummyBehaviour.h"
#include "engine/Event.h"

namespace vxc {

class SceneLoader final {
public:
    SceneLoader() = delete;

    // Each member's name is the name of the scene it loads.
    enum class Scenes : std::int32_t {
        BootScene = 0,
        MenuScene_Web = 1,
        CombatScene_Web = 2,
        MenuScene_Mobile = 3,
        CombatScene_Mobile = 4,
        TutorialCombatScene_Mobile = 5,
        TutorialCombatScene_Web = 6,
        AttackScene = 7,
        SplashScreenScene_Web = 8,
        SplashScreenScene_Mobile = 9,
    };

    enum class SceneType : std::int32_t {
        SplashScreen = 0,
        BootScene = 1,
        MenuScene = 2,
        CombatScene = 3,
        Tutorial = 4,
    };

    static constexpr float MAX_LOAD_PROGRESS = 1.0f;
    static constexpr const char* LOADER_HOST_NAME = "SceneLoader";

    static inline engine::Event<float> OnSceneLoadProgress;
    static inline engine::Event<Scenes> OnSceneLoadDone;
    static inline engine::Event<Scenes> OnSceneUnloadDone;
    static inline engine::Event<Scenes> OnSceneMadeActive;

    // Starts a transition (see the top of this file): unload `toUnload`, load `scene`
    // additively or in single mode, make it active when `setActive`. `onSuccess` runs when
    // the load routine sees the load finished; `onLoadDone` right after OnSceneLoadDone of
    // this request's load (never for another load). Ignored once quitting has begun.
    static void LoadScene(Scenes scene, bool additive, bool setActive,
                          std::optional<Scenes> toUnload = std::nullopt, std::function<void()> onSuccess = {},
                          std::function<void(Scenes)> onLoadDone = {});
    // Starts unloading the loaded scene of that name; nothing when it is not loaded.
    static void UnloadScene(Scenes scene);
    // Makes the loaded scene of that name active and raises OnSceneMadeActive; a scene that
    // is not loaded is logged as a warning and raises nothing.
    static void SetSceneAsActive(Scenes scene);
    // The active scene's name as a member; BootScene when it names none.
    static Scenes GetActiveScene();
    // True when a loaded scene's name parses to `scene` (a name that is no member parses to
    // BootScene).
    static bool IsSceneLoaded(Scenes scene);
    // SplashScreen, BootScene, MenuScene, CombatScene and Tutorial to their phone scenes;
    // any other value to BootScene.
    static Scenes GetScene(SceneType sceneType);
    // True from the start of a load until its routine sees it finished.
    static bool IsLoading();
    // The host of the loader's routines, created when absent.
    static DummyBehaviour& LoaderHost();

    static std::string_view SceneName(Scenes scene);
    // The member of that exact name; BootScene for any other text.
    static Scenes ParseScene(std::string_view name);
};

}  // namespace vxc
