/*
 * Forwards a component's routine, invocation and enabling requests to the current EngineState,
 * which keeps the records and decides when they run. Starting work throws when no engine exists,
 * while StopAllCoroutines, CancelInvoke and IsInvoking then do nothing or answer false. The owning
 * object comes from a thread-local slot that must be filled before the component is constructed.
 */
#include "engine/Component.h"

#include <stdexcept>

#include "engine/EngineState.h"

namespace vxc::engine {

GameObject*& detail::ConstructingOwner() {
    thread_local GameObject* owner = nullptr;
    return owner;
}

// The slot is read here, before a derived constructor runs, so gameObject() already works inside
// one.
Component::Component() : _gameObject(detail::ConstructingOwner()) {}

Component::~Component() = default;

GameObject& Component::gameObject() const {
    if (!_gameObject) throw std::logic_error("Component: not attached to an object");
    return *_gameObject;
}

Transform& Component::transform() const { return gameObject().transform(); }

void Component::SetEnabled(bool enabled) {
    // An unattached or destroyed component has no hierarchy state to sync, so only the flag
    // changes and no hook runs.
    if (IsDestroyed() || !_gameObject) {
        _enabled = enabled;
        return;
    }
    EngineState::Current().SetEnabled(*this, enabled);
}

bool Component::IsActiveAndEnabled() const {
    return _enabled && !IsDestroyed() && _gameObject && _gameObject->activeInHierarchy();
}

LifetimeToken Component::Lifetime() const {
    if (IsDestroyed()) return {};
    // Made on the first request and then shared; the engine drops it in MarkDead.
    if (!_lifetime) _lifetime = std::make_shared<int>(0);
    return _lifetime;
}

RoutineHandle Component::StartCoroutine(Routine routine) {
    return EngineState::Current().StartRoutine(*this, std::move(routine));
}

void Component::StopCoroutine(const RoutineHandle& handle) {
    auto record = handle._record.lock();
    // The handle holds its record weakly, so one whose routine has been erased is ignored.
    if (record && record->host == this) EngineState::Current().StopRoutine(*record);
}

void Component::StopAllCoroutines() {
    if (auto* state = EngineState::CurrentOrNull()) state->StopRoutines(*this);
}

void Component::RegisterInvocable(const std::string& name, std::function<void()> method) {
    _invocables[name] = std::allocate_shared<const std::function<void()>>(
        detail::PoolAllocator<std::function<void()>>(), std::move(method));
}

void Component::Invoke(const std::string& name, double delaySeconds) {
    EngineState::Current().AddInvocation(*this, name, delaySeconds, 0);
}

void Component::InvokeRepeating(const std::string& name, double delaySeconds, double periodSeconds) {
    // Written as a negation so that NaN is refused too.
    if (!(periodSeconds > 0)) {
        Debug::LogError("[Component] InvokeRepeating: the period of '" + name + "' must be above 0");
        return;
    }
    EngineState::Current().AddInvocation(*this, name, delaySeconds, periodSeconds);
}

void Component::CancelInvoke() {
    if (auto* state = EngineState::CurrentOrNull()) state->CancelInvocations(*this, nullptr);
}

void Component::CancelInvoke(const std::string& name) {
    if (auto* state = EngineState::CurrentOrNull()) state->CancelInvocations(*this, &name);
}

bool Component::IsInvoking() const {
    auto* state = EngineState::CurrentOrNull();
    return state && state->HasInvocations(*this, nullptr);
}

bool Component::IsInvoking(const std::string& name) const {
    auto* state = EngineState::CurrentOrNull();
    return state && state->HasInvocations(*this, &name);
}

}  // namespace vxc::engine
