#pragma once
// SceneSingleton<T>: base of every manager component T (class LocalDataStorage : public
// SceneSingleton<LocalDataStorage>). One instance per type, found or created on first access,
// kept across scene loads when designed so, and initialised once.
//
// - Instance(): when no live instance is stored and the application is not quitting, takes the
//   first active and enabled T of the loaded scenes, or else creates a root object named after
//   T with a T on it; then, if T was not initialised yet, marks the object to survive scene
//   loads (when KeepAcrossScenes), sets the flag and calls Init. Once quitting has begun
//   nothing is searched or created: the stored value is returned as it is, which may be null.
// - Creation step (the component's Awake, so at AddComponent on an active object, else at the
//   object's first activation): the first T stores itself; a later T while another is stored
//   destroys itself at once (its object stays) and runs no Init. A T that replaces a destroyed
//   instance is adopted without a second Init; only DestroyInstance resets the flag.
// - So Init runs once per type for the life of the engine, at the creation or the first
//   Instance() access, whichever comes first. Per-type state belongs to one engine: after the
//   engine that quit is gone, the next engine starts with no instance and Init not yet run.
// Main thread only. Keep Ref<T> or call Instance() again; do not hold the pointer across frames.

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <typeinfo>

#include "core/flow/ApplicationQuitting.h"
#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"

namespace vxc {

template <class T>
class SceneSingleton : public engine::Component {
public:
    // The one instance; null only once quitting has begun (or without an engine).
    static T* Instance();
    // True when an instance is stored and its object still exists.
    static bool Exist();

    // Clears the stored instance and the initialised flag of T, then destroys the instance's
    // object at once (so a following Instance() cannot find it again).
    virtual void DestroyInstance();

    // Designer-set: survive scene loads once set up (default true).
    bool KeepAcrossScenes() const { return _keepAcrossScenes; }

    // The object name that Instance() gives a manager it creates: T's class name.
    static std::string TypeName();

protected:
    explicit SceneSingleton(bool keepAcrossScenes = true) : _keepAcrossScenes(keepAcrossScenes) {}

    // The manager's one-time set-up.
    virtual void Init() = 0;

    // The creation step; managers put their set-up in Init.
    void Awake() final;
    // Run when the component is destroyed; empty here. Overrides call the base.
    void OnDestroy() override {}

private:
    struct TypeState {
        engine::Ref<T> instance;
        bool initialized = false;
        ApplicationQuitting quitting;
    };
    // The state of T, refreshed for a new engine.
    static TypeState& State();
    void SetUp();

    bool _keepAcrossScenes;
};

template <class T>
typename SceneSingleton<T>::TypeState& SceneSingleton<T>::State() {
    static TypeState state;
    if (state.quitting.Refresh()) {
        state.instance.Reset();
        state.initialized = false;
    }
    return state;
}

template <class T>
std::string SceneSingleton<T>::TypeName() {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(typeid(T).name(), nullptr, nullptr, &status), std::free);
    std::string name = status == 0 && demangled ? demangled.get() : typeid(T).name();
    auto colon = name.rfind("::");
    return colon == std::string::npos ? name : name.substr(colon + 2);
}

template <class T>
T* SceneSingleton<T>::Instance() {
    auto& state = State();
    if (!state.instance && !state.quitting.quitting && engine::Engine::HasCurrent() &&
        !engine::Engine::Current().IsQuitting()) {
        if (T* found = engine::GameObject::FindFirstObjectByType<T>()) {
            state.instance = engine::Ref<T>(found);
        } else {
            // AddComponent runs the creation step, which stores the new component.
            T& created = engine::GameObject::Create(TypeName()).template AddComponent<T>();
            if (!state.instance && !created.IsDestroyed()) state.instance = engine::Ref<T>(created);
        }
        if (!state.initialized && state.instance) static_cast<SceneSingleton*>(state.instance.Get())->SetUp();
    }
    return state.instance.Get();
}

template <class T>
bool SceneSingleton<T>::Exist() {
    return static_cast<bool>(State().instance);
}

template <class T>
void SceneSingleton<T>::DestroyInstance() {
    auto& state = State();
    T* current = state.instance.Get();
    state.instance.Reset();
    state.initialized = false;
    if (current) engine::Object::DestroyImmediate(&current->gameObject());
}

template <class T>
void SceneSingleton<T>::Awake() {
    auto& state = State();
    T* self = static_cast<T*>(this);
    if (!state.instance) {
        state.instance = engine::Ref<T>(self);
    } else if (state.instance.Get() != self) {
        engine::Object::DestroyImmediate(this);
        return;
    }
    if (state.initialized) return;
    SetUp();
}

template <class T>
void SceneSingleton<T>::SetUp() {
    if (_keepAcrossScenes) engine::Object::DontDestroyOnLoad(*this);
    State().initialized = true;
    Init();
}

}  // namespace vxc
