#pragma once
// Animator: plays an AnimatorController on its object.
// - Starts in the controller's default state when it gets the controller (or at Awake).
// - Every Update it advances the current state's clip by the frame's game time times
//   `speed` and the state's speed (real time with SetUnscaledTime(true)), raising the
//   clip's events whose time the clip passes (a looping clip raises them on every round),
//   then takes the first transition whose exit time is reached and whose conditions hold:
//   the transitions from any state first, then the current state's, in description order.
//   One transition per frame; it takes effect at once (no blending) and consumes the
//   triggers its conditions used. The new state's clip begins at 0 in the next frame, and
//   its events at time 0 are raised then.
// - Events go to the onAnimationEvent Event and to every enabled component of the object
//   implementing IAnimationEventReceiver.
// - Triggers stay set until a transition consumes them or ResetTrigger. Parameters that
//   the controller lacks, or of another type, are refused with a warning naming them.
// - A disabled animator (or inactive object) stands still.

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/ui/AnimatorController.h"

namespace vxc::engine {

class IAnimationEventReceiver {
public:
    virtual ~IAnimationEventReceiver() = default;
    virtual void OnAnimationEvent(const std::string& eventName) = 0;
};

class Animator : public Component {
public:
    Event<const std::string&> onAnimationEvent;

    std::shared_ptr<const AnimatorController> controller() const { return _controller; }
    // Resets the parameters to their defaults and enters the default state.
    void SetController(std::shared_ptr<const AnimatorController> controller);

    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    bool GetTrigger(const std::string& name) const;
    void SetBool(const std::string& name, bool value);
    bool GetBool(const std::string& name) const;
    void SetInteger(const std::string& name, int value);
    int GetInteger(const std::string& name) const;
    void SetFloat(const std::string& name, float value);
    float GetFloat(const std::string& name) const;

    // "" without a controller.
    const std::string& CurrentStateName() const;
    bool IsInState(const std::string& name) const { return CurrentStateName() == name; }
    // Seconds into the current state's clip (a looping clip counts from its last start).
    float StateTime() const;
    // Time over the clip's length; rises past 1 on a looping clip (1.5 = half-way round 2).
    float NormalizedTime() const;
    // Jumps to a state at once (its clip from the start); false for an unknown state.
    bool Play(const std::string& stateName);

    float speed() const { return _speed; }
    void SetSpeed(float speed) { _speed = speed; }
    void SetUnscaledTime(bool unscaled) { _unscaled = unscaled; }

    // Advances by `seconds` of clip time before speeds, now, as a frame would.
    void Advance(float seconds);

protected:
    void Update() override;

private:
    float* Parameter(const std::string& name, AnimatorParameterType type, const char* operation);
    const float* Parameter(const std::string& name, AnimatorParameterType type) const;
    void Enter(const AnimatorState& state);
    void RaiseEvent(const std::string& name);
    bool Holds(const AnimatorTransition& transition) const;
    bool TryTransition();
    void AdvanceMicros(std::int64_t micros);

    std::shared_ptr<const AnimatorController> _controller;
    const AnimatorState* _state = nullptr;
    std::int64_t _elapsed = 0;  // microseconds in the current state
    bool _fresh = true;         // no time passed in the state yet: events at 0 still due
    std::map<std::string, float, std::less<>> _values;
    float _speed = 1.0f;
    bool _unscaled = false;
};

}  // namespace vxc::engine
