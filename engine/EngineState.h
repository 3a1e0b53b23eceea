#pragma once
// Internal: the state and the machinery behind Engine, GameObject, Component, routines,
// invocations and scenes. Not for game code; include the public headers instead.

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/AsyncOperation.h"
#include "engine/BlockPool.h"
#include "engine/Clock.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/Templates.h"

namespace vxc::engine {

namespace detail {

struct RoutineRecord : std::enable_shared_from_this<RoutineRecord> {
    enum class Wait { Running, Frame, GameTime, RealTime, Predicate, Child, External };

    Component* host = nullptr;
    Routine routine;               // owns the outermost frame
    std::coroutine_handle<> leaf;  // the innermost frame, suspended at `wait`
    Wait wait = Wait::Running;
    std::int64_t waitFrame = 0;
    std::int64_t deadline = 0;
    std::function<bool()> predicate;
    bool expected = true;
    bool running = false;
    bool stopped = false;
    bool done = false;
    // The host's routines, so that stopping them visits only those.
    RoutineRecord* prevOnHost = nullptr;
    RoutineRecord* nextOnHost = nullptr;
    bool onHost = false;

    void DestroyFrames() { routine.Reset(); }
};

struct InvocationRecord {
    Component* owner;
    std::string name;
    std::int64_t due;
    std::int64_t period;  // 0 for a one-shot
    std::int64_t askedInFrame;
    bool cancelled = false;
    // The owner's invocations, so that cancelling them visits only those.
    InvocationRecord* prevOnOwner = nullptr;
    InvocationRecord* nextOnOwner = nullptr;
    bool onOwner = false;

    static void* operator new(std::size_t size) { return BlockPool::Allocate(size); }
    static void operator delete(void* block, std::size_t size) noexcept { BlockPool::Release(block, size); }
};

}  // namespace detail

struct EngineState {
    static EngineState& Current();
    static EngineState* CurrentOrNull();
    static void SetCurrent(EngineState* state);

    explicit EngineState(std::unique_ptr<Clock> engineClock);
    ~EngineState();

    // Time, in microseconds.
    std::unique_ptr<Clock> clock;
    std::int64_t frameCount = 0;
    bool inFrame = false;
    std::int64_t gameMicros = 0;
    std::int64_t deltaMicros = 0;
    std::int64_t unscaledDeltaMicros = 0;
    std::int64_t frameRealMicros = 0;
    std::int64_t fixedDeltaMicros = 20000;
    std::int64_t fixedAccumulatorMicros = 0;
    bool inFixedStep = false;
    float timeScale = 1;

    // Objects and components.
    std::vector<Component*> behaviours;  // update order; null slots are compacted per frame
    // For each entry of `behaviours`, the per-frame hooks it may override
    // (Component::UpdateHooks): a walk skips the others without touching them.
    std::vector<std::uint8_t> behaviourHooks;
    bool behavioursHaveGaps = false;
    std::vector<Ref<Component>> pendingStart;
    std::vector<Ref<Object>> pendingDestroy;
    std::vector<std::unique_ptr<GameObject>> deadObjects;
    std::vector<std::unique_ptr<Component>> deadComponents;
    // Spare buffers for EndOfFrame and ReleaseDead, kept across frames.
    std::vector<Ref<Object>> destroyBatch;
    std::vector<std::unique_ptr<GameObject>> releasingObjects;
    std::vector<std::unique_ptr<Component>> releasingComponents;
    std::vector<std::vector<GameObject*>> spareSubtrees;  // see DestroyObjectNow

    // Scenes and templates.
    struct SceneJob {
        AsyncOperationPtr operation;
        bool unload = false;
        std::string name;
        LoadSceneMode mode = LoadSceneMode::Single;
        std::shared_ptr<detail::SceneData> scene;  // the scene to unload
        std::int64_t askedInFrame = 0;
    };
    std::vector<std::shared_ptr<detail::SceneData>> scenes;  // loaded, in load order
    std::shared_ptr<detail::SceneData> persistent;
    std::shared_ptr<detail::SceneData> active;
    std::shared_ptr<detail::SceneData> buildTarget;
    int nextSceneHandle = 1;
    std::map<std::string, SceneManager::Builder, std::less<>> builders;
    std::vector<SceneJob> sceneJobs;
    std::map<std::string, Templates::Factory, std::less<>> templates;

    // Routines and invocations.
    std::vector<std::shared_ptr<detail::RoutineRecord>> routines;
    std::vector<std::unique_ptr<detail::InvocationRecord>> invocations;  // firing order

    // Quit.
    bool quitRequested = false;
    bool quitting = false;
    bool hasQuit = false;

    // Frame.
    void RunFrame();
    void StartPhase();
    void FixedPhase();
    template <class Hook>
    void UpdatePhase(Hook hook, const char* hookName, std::uint8_t hookBit);
    void CompactBehaviours();
    void RoutinePhase();
    void InvocationPhase();
    void ScenePhase();
    void EndOfFrame();
    void ReleaseDead();

    // Hierarchy.
    std::shared_ptr<detail::SceneData> SceneForNewRoot();
    GameObject& CreateObject(std::string name, GameObject* parent, bool rect);
    std::unique_ptr<GameObject> Detach(GameObject& object);
    void AttachRoot(const std::shared_ptr<detail::SceneData>& scene, std::unique_ptr<GameObject> object);
    void SetParent(GameObject& object, GameObject* parent, bool worldPositionStays);
    void RefreshActivation(GameObject& root);
    static void CollectSubtree(GameObject& root, std::vector<GameObject*>& out);
    void RegisterComponent(Component& component, std::uint8_t updateHooks);
    // Runs Awake, OnEnable or OnDisable as the component's state now asks.
    void SyncComponent(Component& component);
    void SetEnabled(Component& component, bool enabled);
    void MoveToPersistent(GameObject& object);

    // Destruction.
    void RequestDestroy(Object& target);
    void DestroyNow(Object& target);
    void DestroyObjectNow(GameObject& object);
    void DestroyComponentNow(Component& component);
    void RunDestroyHooks(Component& component);
    void MarkDead(Component& component);

    // Routines.
    RoutineHandle StartRoutine(Component& host, Routine routine);
    void Resume(detail::RoutineRecord& record);
    void StopRoutine(detail::RoutineRecord& record);
    void StopRoutines(Component& host);
    static void LinkToHost(detail::RoutineRecord& record);
    static void UnlinkFromHost(detail::RoutineRecord& record);
    // With `onlyFinished`, the stopped and ended ones; else all but the running ones (teardown).
    void EraseFinishedRoutines(bool onlyFinished);

    // Invocations.
    void AddInvocation(Component& owner, const std::string& name, double delay, double period);
    void CancelInvocations(const Component& owner, const std::string* name);
    bool HasInvocations(const Component& owner, const std::string* name) const;
    static void UnlinkFromOwner(detail::InvocationRecord& record);

    // Scenes.
    std::shared_ptr<detail::SceneData> NewScene(const std::string& name, bool persistent);
    void UnloadNow(const std::shared_ptr<detail::SceneData>& scene);
    void CompleteLoad(SceneJob& job);

    // Quit.
    void RequestQuit();
    void DoQuit();
    void TearDown();

    template <class F>
    void CallHook(Component& component, const char* hookName, F&& call);
    static void LogHookFault(Component& component, const char* hookName, const char* what);
};

template <class F>
void EngineState::CallHook(Component& component, const char* hookName, F&& call) {
    try {
        call();
    } catch (const std::exception& e) {
        LogHookFault(component, hookName, e.what());
    } catch (...) {
        LogHookFault(component, hookName, "unknown exception");
    }
}

}  // namespace vxc::engine
