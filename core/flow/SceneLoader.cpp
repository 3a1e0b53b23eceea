/*
 * Runs scene loads one after another from a queue held in one static LoaderState. LoadScene adds a
 * request or joins an equal one, and CarryOutNext starts the front request as a routine on the
 * host object. Two paths then end the load: the engine's completed event activates the scene and
 * starts LoadDoneRoutine, while LoadRoutine polls the progress and calls FinishLoad. FinishLoad
 * frees the loader, runs onSuccess and starts the next request.
 */
#include "core/flow/SceneLoader.h"

#include <array>
#include <deque>
#include <exception>
#include <memory>
#include <utility>
#include <vector>

#include "engine/AsyncOperation.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Routine.h"
#include "engine/SceneManager.h"

namespace vxc {
namespace {

using Scenes = SceneLoader::Scenes;

// Indexed by the value of Scenes, and ParseScene casts the index back, so the order here must
// match the enum: value 5 gives "TutorialCombatScene_Mobile". A new scene needs its entry at the
// same position in both.
constexpr std::array<std::string_view, 10> SCENE_NAMES = {
    "BootScene",
    "MenuScene_Web",
    "CombatScene_Web",
    "MenuScene_Mobile",
    "CombatScene_Mobile",
    "TutorialCombatScene_Mobile",
    "TutorialCombatScene_Web",
    "AttackScene",
    "SplashScreenScene_Web",
    "SplashScreenScene_Mobile",
};

// Held by shared pointer: the queue, `running` and the routines see the same object, so callbacks
// joined later still reach a load that is under way.
struct Request {
    Scenes scene;
    bool additive;
    bool setActive;
    std::optional<Scenes> toUnload;
    std::vector<std::function<void()>> onSuccess;
    std::vector<std::function<void(Scenes)>> onLoadDone;

    bool SameTransition(Scenes otherScene, bool otherAdditive, bool otherSetActive,
                        const std::optional<Scenes>& otherToUnload) const {
        return scene == otherScene && additive == otherAdditive && setActive == otherSetActive &&
               toUnload == otherToUnload;
    }
    void Join(std::function<void()> success, std::function<void(Scenes)> done) {
        // Empty functions are left out, because calling an empty std::function throws.
        if (success) onSuccess.push_back(std::move(success));
        if (done) onLoadDone.push_back(std::move(done));
    }
};

struct LoaderState {
    LoaderState() : quitSubscription(engine::Engine::OnQuitting().Subscribe([this] { Drop(); })) {}
    ~LoaderState() { engine::Engine::OnQuitting().Unsubscribe(quitSubscription); }

    // Nothing of a quitting engine is carried over to the next one.
    void Drop() {
        // Callbacks of the queued requests are discarded with them, not called.
        queue.clear();
        running.reset();
        asyncOp.reset();
        loadingRoutine = {};
    }

    std::shared_ptr<Request> running;  // set while a load runs: the busy flag
    // While this is true, `loadingRoutine` still holds the handle of an earlier load, so Busy must
    // not judge the new request by it.
    bool starting = false;             // the running request's routine is being started
    engine::RoutineHandle loadingRoutine;
    engine::AsyncOperationPtr asyncOp;
    std::deque<std::shared_ptr<Request>> queue;
    engine::Ref<DummyBehaviour> host;
    engine::SubscriptionId quitSubscription;
};

LoaderState& State() {
    static LoaderState state;
    return state;
}

// Handlers of the loader's events and callbacks must not stall the loader when they throw.
template <class F>
void Guarded(std::string_view what, F&& call) {
    // An exception that escaped into LoadRoutine would skip FinishLoad, and with it the step that
    // frees the loader and starts the next request.
    try {
        call();
    } catch (const std::exception& error) {
        engine::Debug::LogError("[SceneLoader] " + std::string(what) + ": a handler threw: " + error.what());
    } catch (...) {
        engine::Debug::LogError("[SceneLoader] " + std::string(what) + ": a handler threw");
    }
}

// More than a query: it also clears a `running` request whose routine has stopped, so that a lost
// load does not block later ones. IsLoading has the same effect, since it calls this.
bool Busy() {
    auto& state = State();
    if (state.running && !state.starting && !state.loadingRoutine.IsRunning()) {
        // Its routine was stopped from outside (its host destroyed): the load is lost.
        engine::Debug::LogWarning("[SceneLoader] the load of '" +
                                  std::string(SceneLoader::SceneName(state.running->scene)) +
                                  "' was stopped before it finished");
        state.running.reset();
    }
    return state.running != nullptr;
}

void CarryOutNext();

// The request is taken by value so that the coroutine owns a share of it across the frame wait; by
// then `running` may already point to another load.
engine::Routine LoadDoneRoutine(std::shared_ptr<Request> request) {
    co_await engine::NextFrame{};
    Guarded("OnSceneLoadDone", [&] { SceneLoader::OnSceneLoadDone.Invoke(request->scene); });
    // Handlers may join while earlier ones run; index, do not iterate.
    for (std::size_t i = 0; i < request->onLoadDone.size(); ++i) {
        // Copied before the call, since a handler that joins the request can grow the vector and
        // move its elements.
        auto handler = request->onLoadDone[i];
        Guarded("onLoadDone", [&] { handler(request->scene); });
    }
}

engine::Routine UnloadDoneRoutine(Scenes scene) {
    co_await engine::NextFrame{};
    Guarded("OnSceneUnloadDone", [&] { SceneLoader::OnSceneUnloadDone.Invoke(scene); });
}

void OnLoadCompleted(const std::shared_ptr<Request>& request) {
    // Activation comes before the done routine starts, so OnSceneLoadDone handlers run after
    // OnSceneMadeActive.
    if (request->setActive) SceneLoader::SetSceneAsActive(request->scene);
    SceneLoader::LoaderHost().StartCoroutine(LoadDoneRoutine(request));
}

void FinishLoad(const std::shared_ptr<Request>& request) {
    auto& state = State();
    // Freed before the handlers run, so a LoadScene call inside onSuccess is not taken for a
    // request made during this load. It goes behind those already queued, because CarryOutNext
    // takes the front one; the call at the end then finds the loader busy and returns.
    if (state.running == request) {
        state.running.reset();
        state.asyncOp.reset();
    }
    for (std::size_t i = 0; i < request->onSuccess.size(); ++i) {
        auto handler = request->onSuccess[i];
        Guarded("onSuccess", handler);
    }
    CarryOutNext();
}

engine::Routine LoadRoutine(std::shared_ptr<Request> request) {
    auto& state = State();
    std::string name(SceneLoader::SceneName(request->scene));
    auto operation = engine::SceneManager::LoadSceneAsync(
        name, request->additive ? engine::LoadSceneMode::Additive : engine::LoadSceneMode::Single);
    if (!operation) {
        engine::Debug::LogError("[SceneLoader] LoadScene: the scene '" + name + "' could not be loaded");
        // The loader must be free before CarryOutNext, whose loop would otherwise end at once and
        // leave the queue waiting.
        if (state.running == request) state.running.reset();
        CarryOutNext();
        co_return;
    }
    state.asyncOp = operation;
    // The handler needs its own subscription id to unsubscribe, but the id is known only after
    // Subscribe returns; the shared holder is filled in then.
    auto subscription = std::make_shared<engine::SubscriptionId>();
    *subscription = operation->completed.Subscribe([request, subscription](engine::AsyncOperation& done) {
        done.completed.Unsubscribe(*subscription);
        OnLoadCompleted(request);
    });
    // Only values below the maximum are raised here. Polled values of 0.3, 0.8 and 1 raise 0.3 and
    // 0.8 in the loop, and the line after it raises 1 once, even if the load is finished at the
    // first look.
    while (operation->progress() < SceneLoader::MAX_LOAD_PROGRESS) {
        float progress = operation->progress();
        Guarded("OnSceneLoadProgress", [&] { SceneLoader::OnSceneLoadProgress.Invoke(progress); });
        co_await engine::NextFrame{};
    }
    Guarded("OnSceneLoadProgress",
            [] { SceneLoader::OnSceneLoadProgress.Invoke(SceneLoader::MAX_LOAD_PROGRESS); });
    FinishLoad(request);
}

void CarryOutNext() {
    auto& state = State();
    // A loop, because a request that ends while being started leaves the loader free for the next
    // one.
    while (!Busy() && !state.queue.empty()) {
        auto request = state.queue.front();
        state.queue.pop_front();
        // The unload starts when the request's turn comes, not when it is queued, so a source
        // scene that an earlier request loads is there by then.
        if (request->toUnload) SceneLoader::UnloadScene(*request->toUnload);
        state.running = request;
        state.starting = true;
        auto handle = SceneLoader::LoaderHost().StartCoroutine(LoadRoutine(request));
        state.starting = false;
        // A refused load calls CarryOutNext from inside StartCoroutine, so another request may be
        // running by now; storing this handle would overwrite the handle of that one.
        if (state.running != request) continue;  // it ended at once
        if (!handle.IsRunning()) {
            engine::Debug::LogError("[SceneLoader] LoadScene: the load of '" +
                                    std::string(SceneLoader::SceneName(request->scene)) +
                                    "' could not start");
            state.running.reset();
            continue;
        }
        state.loadingRoutine = handle;
    }
}

}  // namespace

void SceneLoader::LoadScene(Scenes scene, bool additive, bool setActive, std::optional<Scenes> toUnload,
                            std::function<void()> onSuccess, std::function<void(Scenes)> onLoadDone) {
    if (!engine::Engine::HasCurrent() || engine::Engine::Current().IsQuitting()) return;
    auto& state = State();
    if (Busy()) {
        // Only the latest request is compared, which keeps the final scene right. With a menu load
        // running and a combat load queued, a second menu request is queued as a third load;
        // joining the first would leave combat as the last scene.
        Request* latest = !state.queue.empty() ? state.queue.back().get() : state.running.get();
        if (latest->SameTransition(scene, additive, setActive, toUnload)) {
            latest->Join(std::move(onSuccess), std::move(onLoadDone));
            return;
        }
    }
    auto request = std::make_shared<Request>(Request{scene, additive, setActive, toUnload, {}, {}});
    request->Join(std::move(onSuccess), std::move(onLoadDone));
    state.queue.push_back(std::move(request));
    CarryOutNext();
}

void SceneLoader::UnloadScene(Scenes scene) {
    auto operation = engine::SceneManager::UnloadSceneAsync(std::string(SceneName(scene)));
    // No operation means nothing to unload, so OnSceneUnloadDone is not raised either.
    if (!operation) return;
    auto subscription = std::make_shared<engine::SubscriptionId>();
    *subscription = operation->completed.Subscribe([scene, subscription](engine::AsyncOperation& done) {
        done.completed.Unsubscribe(*subscription);
        LoaderHost().StartCoroutine(UnloadDoneRoutine(scene));
    });
}

void SceneLoader::SetSceneAsActive(Scenes scene) {
    std::string name(SceneName(scene));
    if (!engine::SceneManager::SetActiveScene(engine::SceneManager::GetSceneByName(name))) {
        engine::Debug::LogWarning("[SceneLoader] SetSceneAsActive: the scene '" + name + "' is not loaded");
        return;
    }
    Guarded("OnSceneMadeActive", [scene] { OnSceneMadeActive.Invoke(scene); });
}

SceneLoader::Scenes SceneLoader::GetActiveScene() {
    return ParseScene(engine::SceneManager::GetActiveScene().name());
}

bool SceneLoader::IsSceneLoaded(Scenes scene) {
    for (int i = 0; i < engine::SceneManager::sceneCount(); ++i) {
        engine::Scene loaded = engine::SceneManager::GetSceneAt(i);
        // A scene still being loaded is already listed by the engine, so its name alone is not
        // enough.
        if (loaded.isLoaded() && ParseScene(loaded.name()) == scene) return true;
    }
    return false;
}

SceneLoader::Scenes SceneLoader::GetScene(SceneType sceneType) {
    switch (sceneType) {
        case SceneType::SplashScreen:
            return Scenes::SplashScreenScene_Mobile;
        case SceneType::BootScene:
            return Scenes::BootScene;
        case SceneType::MenuScene:
            return Scenes::MenuScene_Mobile;
        case SceneType::CombatScene:
            return Scenes::CombatScene_Mobile;
        case SceneType::Tutorial:
            return Scenes::TutorialCombatScene_Mobile;
    }
    return Scenes::BootScene;
}

bool SceneLoader::IsLoading() { return Busy(); }

DummyBehaviour& SceneLoader::LoaderHost() {
    auto& state = State();
    // The reference tests false once the host is destroyed, so the next call creates a new one.
    if (!state.host) {
        auto& object = engine::GameObject::Create(LOADER_HOST_NAME);
        state.host = engine::Ref<DummyBehaviour>(object.AddComponent<DummyBehaviour>());
        engine::Object::DontDestroyOnLoad(object);
    }
    return *state.host;
}

std::string_view SceneLoader::SceneName(Scenes scene) {
    auto index = static_cast<std::size_t>(scene);
    // A negative value becomes a huge index in the cast to std::size_t, so this one check covers
    // both ends: -1 and 10 both give "BootScene".
    return index < SCENE_NAMES.size() ? SCENE_NAMES[index] : SCENE_NAMES[0];
}

SceneLoader::Scenes SceneLoader::ParseScene(std::string_view name) {
    for (std::size_t i = 0; i < SCENE_NAMES.size(); ++i) {
        if (SCENE_NAMES[i] == name) return static_cast<Scenes>(i);
    }
    return Scenes::BootScene;
}

}  // namespace vxc
