/*
 * Plays one state of a controller at a time, raises the events its timeline passes and then
 * follows transitions. Update turns the frame's length into microseconds; AdvanceMicros moves the
 * elapsed time, raises the events crossed and lets TryTransition look for the next state.
 * Parameter values of every type live as floats in one map, while the controller holds their
 * declared types. A change of state goes through Enter, which restarts the time. Event handlers
 * run in the middle of an advance and may change the state or destroy the animator.
 */
#include "engine/ui/Animator.h"

#include <cmath>
#include <vector>

#include "engine/Clock.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Time.h"

namespace vxc::engine {
namespace {

const char* TypeName(AnimatorParameterType type) {
    switch (type) {
        case AnimatorParameterType::Trigger:
            return "trigger";
        case AnimatorParameterType::Bool:
            return "bool";
        case AnimatorParameterType::Int:
            return "int";
        case AnimatorParameterType::Float:
            return "float";
    }
    return "?";
}

}  // namespace

// Drops all values and the current state, as both belong to the old controller, then loads the
// defaults and enters the default state. A null controller leaves the animator without a state,
// and advancing then does nothing.
void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    _controller = std::move(controller);
    _values.clear();
    _state = nullptr;
    if (!_controller) return;
    for (const auto& parameter : _controller->Parameters()) _values[parameter.name] = parameter.defaultValue;
    Enter(*_controller->FindState(_controller->DefaultState()));
}

// Lookup for the setters: returns the slot to write, or null with a warning that names the
// operation when the controller has no parameter of that name and type.
float* Animator::Parameter(const std::string& name, AnimatorParameterType type, const char* operation) {
    const AnimatorParameter* parameter = _controller ? _controller->FindParameter(name) : nullptr;
    if (!parameter || parameter->type != type) {
        Debug::LogWarning(std::string("[Animator] ") + operation + ": no " + TypeName(type) +
                          " parameter \"" + name + "\" on " + gameObject().name());
        return nullptr;
    }
    return &_values[name];
}

// Lookup for the getters: a miss gives null without a warning, and the getters turn that into
// false or 0.
const float* Animator::Parameter(const std::string& name, AnimatorParameterType type) const {
    const AnimatorParameter* parameter = _controller ? _controller->FindParameter(name) : nullptr;
    if (!parameter || parameter->type != type) return nullptr;
    auto it = _values.find(name);
    return it == _values.end() ? nullptr : &it->second;
}

void Animator::SetTrigger(const std::string& name) {
    if (float* value = Parameter(name, AnimatorParameterType::Trigger, "SetTrigger")) *value = 1.0f;
}
void Animator::ResetTrigger(const std::string& name) {
    if (float* value = Parameter(name, AnimatorParameterType::Trigger, "ResetTrigger")) *value = 0.0f;
}
bool Animator::GetTrigger(const std::string& name) const {
    const float* value = Parameter(name, AnimatorParameterType::Trigger);
    return value && *value != 0.0f;
}
void Animator::SetBool(const std::string& name, bool value) {
    if (float* stored = Parameter(name, AnimatorParameterType::Bool, "SetBool"))
        *stored = value ? 1.0f : 0.0f;
}
bool Animator::GetBool(const std::string& name) const {
    const float* value = Parameter(name, AnimatorParameterType::Bool);
    return value && *value != 0.0f;
}
void Animator::SetInteger(const std::string& name, int value) {
    // Stored as a float, which holds every whole number exactly only up to 16,777,216.
    if (float* stored = Parameter(name, AnimatorParameterType::Int, "SetInteger"))
        *stored = static_cast<float>(value);
}
int Animator::GetInteger(const std::string& name) const {
    const float* value = Parameter(name, AnimatorParameterType::Int);
    return value ? static_cast<int>(*value) : 0;
}
void Animator::SetFloat(const std::string& name, float value) {
    if (float* stored = Parameter(name, AnimatorParameterType::Float, "SetFloat")) *stored = value;
}
float Animator::GetFloat(const std::string& name) const {
    const float* value = Parameter(name, AnimatorParameterType::Float);
    return value ? *value : 0.0f;
}

const std::string& Animator::CurrentStateName() const {
    static const std::string NONE;
    return _state ? _state->name : NONE;
}

float Animator::StateTime() const {
    if (!_state) return 0.0f;
    std::int64_t length = SecondsToMicros(_state->length);
    std::int64_t shown = _elapsed;
    // Five seconds into a two-second state this shows 1 s when it loops and 2 s when it does not.
    // Without a length, the elapsed time is shown as it is, which also avoids a division by zero.
    if (length > 0) shown = _state->loop ? _elapsed % length : std::min(_elapsed, length);
    return static_cast<float>(static_cast<double>(shown) / 1e6);
}

float Animator::NormalizedTime() const {
    if (!_state) return 0.0f;
    std::int64_t length = SecondsToMicros(_state->length);
    // A state without length counts as finished from the start.
    if (length <= 0) return 1.0f;
    double t = static_cast<double>(_elapsed) / static_cast<double>(length);
    // A looping state keeps counting its rounds: 5 s into a 2 s loop gives 2.5, while a state that
    // does not loop stops at 1.
    return static_cast<float>(_state->loop ? t : std::min(t, 1.0));
}

// Jumps straight to the state without checking transitions or using up triggers; playing the
// current state starts it over.
bool Animator::Play(const std::string& stateName) {
    const AnimatorState* state = _controller ? _controller->FindState(stateName) : nullptr;
    if (!state) {
        Debug::LogWarning("[Animator] Play: no state \"" + stateName + "\" on " + gameObject().name());
        return false;
    }
    Enter(*state);
    return true;
}

// The pointer refers to a state owned by the controller, so it is good only while _controller
// keeps that controller alive. _fresh lets an event at time 0 fire on the next advance.
void Animator::Enter(const AnimatorState& state) {
    _state = &state;
    _elapsed = 0;
    _fresh = true;
}

void Animator::RaiseEvent(const std::string& name) {
    std::string eventName = name;  // the state may change under a handler
    onAnimationEvent.Invoke(eventName);
    // Gathered before any handler runs, because a handler may add or remove components and shift
    // the indices. The references are checked again below, so a receiver destroyed or disabled by
    // an earlier one is skipped.
    std::vector<Ref<Component>> receivers;
    for (int i = 0; i < gameObject().componentCount(); ++i) {
        Component& component = gameObject().GetComponentAt(i);
        if (dynamic_cast<IAnimationEventReceiver*>(&component)) receivers.emplace_back(component);
    }
    for (auto& ref : receivers) {
        Component* component = ref.Get();
        if (component && component->IsEnabled())
            dynamic_cast<IAnimationEventReceiver*>(component)->OnAnimationEvent(eventName);
    }
}

void Animator::Update() {
    // Scaled time is taken in whole microseconds, without the detour through float seconds.
    AdvanceMicros(_unscaled ? SecondsToMicros(Time::unscaledDeltaTime()) : Time::deltaTimeMicros());
}

void Animator::Advance(float seconds) { AdvanceMicros(SecondsToMicros(seconds)); }

void Animator::AdvanceMicros(std::int64_t micros) {
    if (!_state) return;
    const AnimatorState* state = _state;
    double scaled = static_cast<double>(micros) * _speed * state->speed;
    // Rounded to the nearest microsecond: 16667 at half speed is 8333.5 and becomes 8334. A zero
    // or negative product gives a step of 0, yet events at time 0 and transitions are still
    // handled.
    std::int64_t step = scaled > 0 ? static_cast<std::int64_t>(std::llround(scaled)) : 0;  // never backwards
    std::int64_t from = _elapsed;
    std::int64_t to = _elapsed + step;
    bool fresh = _fresh;
    // Stored before any event is raised, so handlers read the new time, and a handler that calls
    // Play does not have its fresh start overwritten afterwards.
    _elapsed = to;
    _fresh = false;

    // An event is due when its time on the state's timeline lies in (from, to], or in
    // [from, to] while nothing has played yet; a looping clip repeats its events each round.
    Ref<Component> self(this);
    auto due = [&](std::int64_t at) { return (fresh ? at >= from : at > from) && at <= to; };
    std::int64_t length = SecondsToMicros(state->length);
    bool looping = state->loop && length > 0;
    // Elapsed time is not wrapped, so a long step can cover several rounds. From 0.9 s to 2.1 s in
    // a 1 s loop, rounds 0 to 2 are tried; an event at 0.5 s falls at 0.5, 1.5 and 2.5 s, and only
    // the one at 1.5 s is due.
    std::int64_t firstRound = looping ? from / length : 0;
    std::int64_t lastRound = looping ? to / length : 0;
    for (std::int64_t round = firstRound; round <= lastRound; ++round) {
        for (const auto& event : state->events) {
            if (!due(round * length + SecondsToMicros(event.time))) continue;
            RaiseEvent(event.name);
            // A handler may have destroyed the animator or moved it to another state.
            if (!self || _state != state) return;
        }
    }
    // Tried once per advance and only after the events, so the old state's events come before the
    // change. Time left over is not carried into the new state, which starts at 0.
    TryTransition();
}

// True when the exit time, if there is one, has been reached and every condition passes; a
// transition with neither holds at once.
bool Animator::Holds(const AnimatorTransition& transition) const {
    if (transition.exitTime) {
        if (!_state) return false;
        // The exit time is a share of the state's length: 0.5 of a 2 s state is 1 s. It is
        // compared with the unwrapped time, so 1.5 on a 2 s loop means 3 s, halfway through the
        // second round.
        auto needed = SecondsToMicros(static_cast<double>(*transition.exitTime) * _state->length);
        if (_elapsed < needed) return false;
    }
    for (const auto& condition : transition.conditions) {
        auto it = _values.find(condition.parameter);
        // A name without a stored value counts as 0, so IfNot passes for it and If does not.
        float value = it == _values.end() ? 0.0f : it->second;
        switch (condition.mode) {
            case AnimatorConditionMode::If:
                if (value == 0.0f) return false;
                break;
            case AnimatorConditionMode::IfNot:
                if (value != 0.0f) return false;
                break;
            case AnimatorConditionMode::Greater:
                if (!(value > condition.threshold)) return false;
                break;
            case AnimatorConditionMode::Less:
                if (!(value < condition.threshold)) return false;
                break;
            case AnimatorConditionMode::Equals:
                if (value != condition.threshold) return false;
                break;
            case AnimatorConditionMode::NotEqual:
                if (value == condition.threshold) return false;
                break;
        }
    }
    return true;
}

// Takes at most one transition and tells whether it did.
bool Animator::TryTransition() {
    if (!_controller || !_state) return false;
    const AnimatorTransition* chosen = nullptr;
    // The first pass looks at transitions from any state, the second at those from the current
    // state, so the former win whatever their place in the list. Within a pass the first that
    // holds is taken.
    for (int pass = 0; pass < 2 && !chosen; ++pass) {
        for (const auto& transition : _controller->Transitions()) {
            bool fromAny = !transition.from;
            if (pass == 0 ? !fromAny : (fromAny || *transition.from != _state->name)) continue;
            // Otherwise a bool that stays true would restart the state at every advance.
            if (fromAny && transition.to == _state->name) continue;
            if (Holds(transition)) {
                chosen = &transition;
                break;
            }
        }
    }
    if (!chosen) return false;
    // Only the triggers named by the chosen transition are used up; other set triggers wait for a
    // later one. Bools and numbers keep their values.
    for (const auto& condition : chosen->conditions) {
        const AnimatorParameter* parameter = _controller->FindParameter(condition.parameter);
        if (parameter && parameter->type == AnimatorParameterType::Trigger)
            _values[condition.parameter] = 0.0f;
    }
    Enter(*_controller->FindState(chosen->to));
    return true;
}

}  // namespace vxc::engine
