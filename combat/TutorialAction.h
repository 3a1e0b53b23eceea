#pragma once
// TutorialAction: decides when its tutorial overlay is done. Every frame it counts a click when
// the primary mouse button went down in that frame or a touch is on the screen (a finger held
// down counts once per frame) and raises _nextClickAction with the count; actions that follow
// the clicks bind to it in StartAction. Finishing raises OnActionFinished (destroy: whether the
// overlay goes away).

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Routine.h"

namespace vxc {

class TutorialPlayer;

class TutorialAction : public engine::Component {
public:
    engine::Event<bool> OnActionFinished;

    virtual void Init(TutorialPlayer* parentPlayer);
    // The first active component of type T in the loaded scenes, or none: how an action finds
    // the widget it points at.
    template <class T>
    T* GetComponentReference() const {
        return engine::GameObject::FindFirstObjectByType<T>();
    }
    virtual void StartAction() = 0;
    virtual void Exit() = 0;
    virtual engine::Routine Skip() = 0;

    void OnActionFinishedInvoke(bool destroy) { OnActionFinished.Invoke(destroy); }
    int Clicks() const { return _clicks; }

protected:
    void Update() override;
    TutorialPlayer* Player() const;
    // One frame, the skip of every action of the game.
    static engine::Routine OneFrame();

    engine::Ref<TutorialPlayer> _tutorialPlayer;
    engine::Event<int> _nextClickAction;
    int _clicks = 0;
};

// The game rules: finished by its confirm button.
class TutorialActionGameRules : public TutorialAction {
public:
    void StartAction() override {}
    void Exit() override {}
    engine::Routine Skip() override { return OneFrame(); }
    void Confirm() { OnActionFinishedInvoke(true); }
};

// The first boon round: the first counted click or the confirm button finishes it.
class TutorialActionBoonFirst : public TutorialAction {
public:
    void StartAction() override;
    void Exit() override {}
    engine::Routine Skip() override { return OneFrame(); }
    void Confirm() { OnActionFinishedInvoke(true); }

protected:
    void OnDisable() override;
    virtual void DoNextAction(int clicks);

    engine::SubscriptionId _clickSubscription = 0;
};

// The second boon round: as the first.
class TutorialActionBoonSecond : public TutorialActionBoonFirst {};

}  // namespace vxc
