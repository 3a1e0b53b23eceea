#pragma once
// AttackAnimation: the component on the root of every attack effect template. When the effect
// starts it sets its animator's trigger "Attack"; the effect's clip ends with the event
// "DestroySelf", which raises OnAnimationFinished and destroys the effect, so an effect ends
// itself. ClipLength tells how long the longest clip of its animator lasts; ChainLength how long
// its clips last played one after the other, the bound a waiting strategy gives an effect that
// never calls back. EndWithin lets an effect that no strategy waits for end itself, with a
// last-resort end should its clip never call back.

#include <string>

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Ref.h"
#include "engine/ui/Animator.h"

namespace vxc {

class AttackAnimation : public engine::Component, public engine::IAnimationEventReceiver {
public:
    static constexpr char TRIGGER_ATTACK[] = "Attack";
    static constexpr char EVENT_DESTROY_SELF[] = "DestroySelf";

    engine::Event<> OnAnimationFinished;

    void SetAnimator(engine::Animator* animator) { _animator = animator; }
    engine::Animator* GetAnimator() const { return _animator.Get(); }

    void SetTrigger(const std::string& trigger);
    // Raises OnAnimationFinished (once), then destroys the effect object.
    void DestroySelf();
    // Seconds of the longest clip of the animator's controller; 0 without one.
    float ClipLength() const;
    // Seconds of all the clips of the animator's controller together, each at its speed; 0
    // without one.
    float ChainLength() const;
    // Destroys the effect (raising OnAnimationFinished) `seconds` of game time from now unless
    // its clip ended it before.
    void EndWithin(double seconds);

    void OnAnimationEvent(const std::string& eventName) override;

protected:
    void Start() override;

private:
    engine::Ref<engine::Animator> _animator;
    bool _finished = false;
};

}  // namespace vxc
