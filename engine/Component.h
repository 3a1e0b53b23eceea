#pragma once
// Component: base of every behaviour attached to a GameObject (GameObject::AddComponent).
//
// Life cycle, all on the main thread, each hook at most as often as stated:
// - Awake: once, when the component is added to an object that is active in the
//   hierarchy, else at the object's first activation. Runs even when the component itself
//   is disabled.
// - OnEnable: right after Awake and at every later change to "active and enabled"
//   (SetEnabled(true), activation of the object or an ancestor, re-parenting under an
//   active parent). OnDisable: at every change away from it, and before OnDestroy.
// - Start: once, in the start phase of the first frame that begins after the component
//   was added and finds it active and enabled; so whoever adds a component can set its
//   fields before Start, and a component added during a frame starts in a later one.
//   After Start, `StartRoutine()` is called; a component whose start is a coroutine
//   overrides it and the returned routine is started on the component.
// - FixedUpdate (per fixed step), Update, LateUpdate: every frame while active, enabled
//   and started (see Engine.h for the frame order).
// - OnDestroy: once, when the destruction runs (see Object.h), only if Awake ran.
// - OnApplicationQuit: once, at quit, before everything is torn down.
// An exception leaving a hook is logged as an error; the engine goes on.
//
// Invocations: a component registers its invocable methods by name
// (`RegisterInvocable("Tick", [this] { Tick(); })`), then `Invoke("Tick", 2)` or
// `InvokeRepeating("Tick", 25, 25)`. The name is looked up when the call fires. Delays and
// periods are scaled game time, exact to the microsecond; a call fires in the invocation
// phase of the first frame whose game time reached it, never in the frame that asked for
// it, and a repeating one whose period passed more than once in a frame fires once per
// period passed. Invocations keep running while the component is disabled or its object
// inactive, and end when it is destroyed.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/BlockPool.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/Task.h"

namespace vxc::engine {

class GameObject;
class Transform;

namespace detail {
struct RoutineRecord;
struct InvocationRecord;
}  // namespace detail

class Component : public Object {
public:
    ~Component() override;

    // Valid from construction inside AddComponent to destruction.
    GameObject& gameObject() const;
    Transform& transform() const;

    bool IsEnabled() const { return _enabled; }
    bool enabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    // Enabled and its object active in the hierarchy.
    bool IsActiveAndEnabled() const;

    // Expires when the component is destroyed; for Task::BoundTo.
    LifetimeToken Lifetime() const;

    template <class T>
    T* GetComponent() const;

    // Routines (see Routine.h).
    RoutineHandle StartCoroutine(Routine routine);
    // Stops a routine hosted on this component; other handles are ignored.
    void StopCoroutine(const RoutineHandle& handle);
    void StopAllCoroutines();

    // Invocations (see the top of this file).
    void RegisterInvocable(const std::string& name, std::function<void()> method);
    void Invoke(const std::string& name, double delaySeconds);
    // A period of 0 or less is refused with an error: it would fire without end.
    void InvokeRepeating(const std::string& name, double delaySeconds, double periodSeconds);
    void CancelInvoke();
    void CancelInvoke(const std::string& name);
    bool IsInvoking() const;
    bool IsInvoking(const std::string& name) const;

protected:
    Component();

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual Routine StartRoutine() { return {}; }
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationQuit() {}

private:
    friend class GameObject;
    friend struct EngineState;

    // Bits of UpdateHooks.
    static constexpr std::uint8_t FIXED_UPDATE_HOOK = 1;
    static constexpr std::uint8_t UPDATE_HOOK = 2;
    static constexpr std::uint8_t LATE_UPDATE_HOOK = 4;
    // The per-frame hooks that T may override. A hook T is known to inherit unchanged from
    // Component is left out, so the update walks skip T for it without touching it (most
    // components update nothing); one overridden anywhere, or out of sight here because T
    // or a base declares it private or protected, counts as overridden.
    template <class T>
    static constexpr std::uint8_t UpdateHooks();

    GameObject* _gameObject = nullptr;
    bool _enabled = true;
    bool _awoken = false;
    bool _live = false;     // OnEnable ran and OnDisable has not
    bool _started = false;  // Start ran (or the start phase took it)
    bool _destroyHookDone = false;
    bool _quitNotified = false;
    std::int64_t _startFrame = 0;     // first frame whose start phase may start it
    std::size_t _behaviourIndex = 0;  // slot in the engine's update list
    mutable std::shared_ptr<const void> _lifetime;
    // Shared so that a firing holds its method without copying it, even when the method
    // registers a replacement under its own name.
    using Invocable = std::shared_ptr<const std::function<void()>>;
    std::map<std::string, Invocable, std::less<>,
             detail::PoolAllocator<std::pair<const std::string, Invocable>>>
        _invocables;
    detail::RoutineRecord* _firstRoutine = nullptr;
    detail::InvocationRecord* _firstInvocation = nullptr;
};

template <class T>
constexpr std::uint8_t Component::UpdateHooks() {
    using Inherited = void (Component::*)();
    bool fixedUpdate = true;
    bool update = true;
    bool lateUpdate = true;
    if constexpr (requires { &T::FixedUpdate; })
        fixedUpdate = !std::is_same_v<decltype(&T::FixedUpdate), Inherited>;
    if constexpr (requires { &T::Update; }) update = !std::is_same_v<decltype(&T::Update), Inherited>;
    if constexpr (requires { &T::LateUpdate; })
        lateUpdate = !std::is_same_v<decltype(&T::LateUpdate), Inherited>;
    return static_cast<std::uint8_t>((fixedUpdate ? FIXED_UPDATE_HOOK : 0) | (update ? UPDATE_HOOK : 0) |
                                     (lateUpdate ? LATE_UPDATE_HOOK : 0));
}

}  // namespace vxc::engine

// Component::GetComponent and the lookups need the complete GameObject.
#include "engine/GameObject.h"
