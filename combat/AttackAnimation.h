#pragma once
// AttackAnimation: the component on the root of every attack effect template. When the effect
// starts it sets its animator's trigger "Attack"; the effect's clip ends with the event
// "DestroySelf", which raises OnAnimationFinished and destroys the effect, so an effect ends
// itself. ClipLength tells how long the longest clip of its animator lasts, the bound a waiting
// strategy gives a clip that never calls back.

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

    void OnAnimationEvent(const std::string& eventName) override;

protected:
    void Start() override;

private:
    engine::Ref<engine::Animator> _animator;
    bool _finished = false;
};

}  // namespace vxc
