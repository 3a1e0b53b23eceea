/*
 * Checks when a component's hooks run and what survives destruction and quitting. Probes write
 * entries such as A.Awake to one journal shared by the whole test, and Take returns and empties
 * it, so a comparison covers what happened since the last Take. Awake and OnEnable run while a
 * component is added to an active object; Start waits for the next frame and precedes FixedUpdate,
 * Update and LateUpdate. Deferred destruction and a quit asked for inside a frame take effect
 * after LateUpdate. Probe::On attaches a callback to a hook, which lets tests destroy, create,
 * throw or quit from within it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Application.h"
#include "engine/Event.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Ref.h"
#include "engine/SceneManager.h"
#include "tests/engine/Probe.h"
#include "tests/support/EngineFixture.h"

namespace vxc::engine {
namespace {

using testing::Journal;
using testing::Probe;
using Entries = std::vector<std::string>;

class LifecycleTest : public vxc::testing::EngineFixture {
protected:
    Journal journal;
};

TEST_F(LifecycleTest, SmallTreeRunsItsHooksInOrder) {
    auto& root = GameObject::Create("Root");
    auto& child = GameObject::Create("Child", &root);
    auto& a = root.AddComponent<Probe>(journal, "A");
    child.AddComponent<Probe>(journal, "B");
    EXPECT_EQ(journal.Take(), (Entries{"A.Awake", "A.OnEnable", "B.Awake", "B.OnEnable"}));

    // Awake ran inside AddComponent, before the caller could set anything; Start comes late enough
    // to see the 7.
    a.field = 7;  // between creation and Start
    engine().RunFrame();
    // Every phase goes through all components before the next phase begins, so B.Update comes
    // before A.LateUpdate.
    EXPECT_EQ(journal.Take(), (Entries{"A.Start", "B.Start", "A.FixedUpdate", "B.FixedUpdate", "A.Update",
                                       "B.Update", "A.LateUpdate", "B.LateUpdate"}));
    EXPECT_EQ(a.fieldAtStart, 7);

    engine().RunFrame();
    EXPECT_EQ(journal.Take(), (Entries{"A.FixedUpdate", "B.FixedUpdate", "A.Update", "B.Update",
                                       "A.LateUpdate", "B.LateUpdate"}));
}

// Per-frame hooks declared in a base class, protected or public, or in a probe's subclass.
class UpdatesInBase : public Component {
public:
    Journal* journal = nullptr;

protected:
    void Update() override { journal->Add("Base.Update"); }
};
// Has no override of its own, so the hook must be found in the base class.
class InheritsUpdate : public UpdatesInBase {};
class PublicLateUpdate : public Component {
public:
    Journal* journal = nullptr;
    void LateUpdate() override { journal->Add("Public.LateUpdate"); }
};
class ProbeSubclass : public Probe {
public:
    using Probe::Probe;
};
class UpdatesNothing : public Component {};

// The update walks skip what a type leaves to Component; every hook overridden anywhere
// runs, in the order the components were added, also once a removal compacted the list.
TEST_F(LifecycleTest, UpdateHooksRunWhereverTheyAreOverridden) {
    auto& object = GameObject::Create("Mixed");
    object.AddComponent<UpdatesNothing>();
    object.AddComponent<InheritsUpdate>().journal = &journal;
    auto& gone = object.AddComponent<Probe>(journal, "Gone");
    object.AddComponent<PublicLateUpdate>().journal = &journal;
    object.AddComponent<UpdatesNothing>();
    object.AddComponent<ProbeSubclass>(journal, "Sub");
    engine().RunFrame();
    journal.Take();
    Object::DestroyImmediate(gone);
    journal.Take();
    // Order follows adding within a phase: Base was added before Sub, so Base.Update comes first,
    // while FixedUpdate has Sub alone.
    const Entries expected{"Sub.FixedUpdate", "Base.Update", "Sub.Update", "Public.LateUpdate",
                           "Sub.LateUpdate"};
    engine().RunFrame();  // over the gap, closed at its end
    EXPECT_EQ(journal.Take(), expected);
    engine().RunFrame();
    EXPECT_EQ(journal.Take(), expected);
}

TEST_F(LifecycleTest, ComponentAddedDuringAFrameStartsInTheNextOne) {
    auto& spawner = GameObject::Create("Spawner").AddComponent<Probe>(journal, "S");
    Ref<Probe> spawned;
    engine().RunFrame();
    spawner.On("Update", [&](Probe&) {
        // Update runs in every frame, so the Ref doubles as a flag that N was already made.
        if (spawned) return;
        spawned = &GameObject::Create("New").AddComponent<Probe>(journal, "N");
        spawned->field = 3;
    });
    journal.Take();

    engine().RunFrame();
    // N awakes in the middle of S.Update, yet gets no LateUpdate in that frame, as it has not
    // started.
    EXPECT_EQ(journal.Take(),
              (Entries{"S.FixedUpdate", "S.Update", "N.Awake", "N.OnEnable", "S.LateUpdate"}));
    engine().RunFrame();
    EXPECT_EQ(journal.Take(), (Entries{"N.Start", "S.FixedUpdate", "N.FixedUpdate", "S.Update", "N.Update",
                                       "S.LateUpdate", "N.LateUpdate"}));
    EXPECT_EQ(spawned->fieldAtStart, 3);
}

TEST_F(LifecycleTest, InactiveObjectAwakesAtFirstActivation) {
    auto& object = GameObject::Create("Dormant");
    object.SetActive(false);
    object.AddComponent<Probe>(journal, "D");
    engine().RunFrames(2);
    EXPECT_TRUE(journal.Take().empty());

    object.SetActive(true);
    EXPECT_EQ(journal.Take(), (Entries{"D.Awake", "D.OnEnable"}));
    engine().RunFrame();
    EXPECT_EQ(journal.Take(), (Entries{"D.Start", "D.FixedUpdate", "D.Update", "D.LateUpdate"}));
}

TEST_F(LifecycleTest, DeactivatingAParentDisablesItsActiveChildrenAndReactivationRestoresThem) {
    auto& parent = GameObject::Create("Parent");
    auto& shown = GameObject::Create("Shown", &parent);
    auto& hidden = GameObject::Create("Hidden", &parent);
    parent.AddComponent<Probe>(journal, "P");
    shown.AddComponent<Probe>(journal, "S");
    auto& off = shown.AddComponent<Probe>(journal, "Off");
    hidden.AddComponent<Probe>(journal, "H");
    hidden.SetActive(false);
    // H and Off go quiet for different reasons, an inactive object and a disabled component. Both
    // have had their OnDisable by the time the parent is turned off, so that step does not give
    // them another.
    off.SetEnabled(false);
    engine().RunFrame();
    journal.Take();

    parent.SetActive(false);
    EXPECT_EQ(journal.Take(), (Entries{"P.OnDisable", "S.OnDisable"}));
    EXPECT_FALSE(shown.activeInHierarchy());
    EXPECT_TRUE(shown.activeSelf());
    engine().RunFrame();
    EXPECT_TRUE(journal.Take().empty()) << "nothing below an inactive parent updates";

    parent.SetActive(true);
    EXPECT_EQ(journal.Take(), (Entries{"P.OnEnable", "S.OnEnable"}))
        << "the self-inactive child and the disabled component stay off";
    // Its object and parent are active again, so the flag alone held it back and OnEnable runs at
    // once.
    off.SetEnabled(true);
    EXPECT_EQ(journal.Take(), (Entries{"Off.OnEnable"}));
}

TEST_F(LifecycleTest, DisabledComponentAwakesButWaitsForEnableToStart) {
    auto& object = GameObject::Create("Object");
    auto& probe = object.AddComponent<Probe>(journal, "C");
    // Awake and OnEnable ran in AddComponent, so this gives OnDisable before any frame. Start
    // stays due and comes in the first frame after enabling.
    probe.SetEnabled(false);
    engine().RunFrames(2);
    EXPECT_EQ(journal.Take(), (Entries{"C.Awake", "C.OnEnable", "C.OnDisable"}));
    probe.SetEnabled(true);
    engine().RunFrame();
    EXPECT_EQ(journal.Take(),
              (Entries{"C.OnEnable", "C.Start", "C.FixedUpdate", "C.Update", "C.LateUpdate"}));
}

TEST_F(LifecycleTest, DestroyWaitsForTheEndOfTheFrameAndTakesTheChildren) {
    auto& parent = GameObject::Create("Parent");
    auto& child = GameObject::Create("Child", &parent);
    auto& p = parent.AddComponent<Probe>(journal, "P");
    child.AddComponent<Probe>(journal, "C");
    Ref<GameObject> parentRef(parent), childRef(child);
    engine().RunFrame();
    p.On("Update", [&](Probe& self) {
        Object::Destroy(self.gameObject());
        EXPECT_TRUE(parentRef) << "still there until the frame ends";
    });
    journal.Take();

    engine().RunFrame();
    // The request from P.Update changes nothing for the rest of the frame: C.Update and both
    // LateUpdates still run. At the end the whole tree gets OnDisable, parent first, before any
    // OnDestroy.
    EXPECT_EQ(journal.Take(),
              (Entries{"P.FixedUpdate", "C.FixedUpdate", "P.Update", "C.Update", "P.LateUpdate",
                       "C.LateUpdate", "P.OnDisable", "C.OnDisable", "P.OnDestroy", "C.OnDestroy"}));
    EXPECT_FALSE(parentRef);
    EXPECT_FALSE(childRef);
    EXPECT_EQ(SceneManager::GetActiveScene().rootCount(), 0);
    engine().RunFrame();
    EXPECT_TRUE(journal.Take().empty());
}

TEST_F(LifecycleTest, DestroyingAComponentLeavesItsObject) {
    auto& object = GameObject::Create("Object");
    auto& probe = object.AddComponent<Probe>(journal, "C");
    Ref<Probe> ref(probe);
    // Asked before the first frame, yet the component still starts and runs that whole frame
    // before it goes.
    Object::Destroy(probe);
    engine().RunFrame();
    EXPECT_EQ(journal.Take(), (Entries{"C.Awake", "C.OnEnable", "C.Start", "C.FixedUpdate", "C.Update",
                                       "C.LateUpdate", "C.OnDisable", "C.OnDestroy"}));
    EXPECT_FALSE(ref);
    EXPECT_EQ(object.GetComponent<Probe>(), nullptr);
    EXPECT_FALSE(object.IsDestroyed());
}

TEST_F(LifecycleTest, SelfAndSenderDestructionInsideACallbackIsSafe) {
    // The sender raises an event from its Update; the listener destroys the sender and then
    // itself at once, while the sender's raise is still on the stack.
    struct Sender : Component {
        Event<> fired;
        void Update() override {
            // The handler destroys this component during the call, so the write after it lands in
            // an object already counted as destroyed. Its memory has to last until Update has
            // returned.
            fired.Invoke();
            ++updatesAfterRaise;  // the object must still be valid memory here
        }
        int updatesAfterRaise = 0;
    };
    auto& senderObject = GameObject::Create("Sender");
    auto& sender = senderObject.AddComponent<Sender>();
    auto& listener = GameObject::Create("Listener").AddComponent<Probe>(journal, "L");
    Ref<GameObject> senderRef(senderObject);
    Ref<Probe> listenerRef(listener);
    sender.fired.Subscribe([&] {
        Object::DestroyImmediate(senderRef.Get());
        Object::DestroyImmediate(listenerRef->gameObject());
    });
    engine().RunFrame();
    EXPECT_FALSE(senderRef);
    EXPECT_FALSE(listenerRef);
    Entries entries = journal.Take();
    EXPECT_EQ(entries.back(), "L.OnDestroy");
    // Sender was created first and updates first, so the listener is gone before its turn comes in
    // the same walk.
    EXPECT_EQ(std::count(entries.begin(), entries.end(), "L.Update"), 0)
        << "the listener died before its Update";
    engine().RunFrames(2);
}

TEST_F(LifecycleTest, DestroyHooksMayDestroyMore) {
    auto& first = GameObject::Create("First").AddComponent<Probe>(journal, "F");
    auto& second = GameObject::Create("Second").AddComponent<Probe>(journal, "S");
    Ref<Probe> secondRef(second);
    // A chain worked off in one frame end: destroying First asks for the Second probe, whose own
    // hook asks for its object. Requests made while destruction is under way must still be
    // handled, or a root would remain.
    first.On("OnDestroy", [&](Probe&) { Object::Destroy(secondRef.Get()); });
    second.On("OnDestroy", [&](Probe& self) { Object::Destroy(self.gameObject()); });
    Object::Destroy(first.gameObject());
    engine().RunFrame();
    EXPECT_FALSE(secondRef);
    EXPECT_EQ(SceneManager::GetActiveScene().rootCount(), 0);
}

TEST_F(LifecycleTest, ObjectAndChildrenCreatedInDestroyHooksGoWithTheTree) {
    auto& parent = GameObject::Create("Parent");
    auto& probe = parent.AddComponent<Probe>(journal, "P");
    Ref<Probe> late;
    probe.On("OnDisable", [&](Probe& self) {
        // Late joins a parent whose destruction has already begun. The teardown that is running
        // must find it, or it would outlive its parent.
        late = &GameObject::Create("Late", &self.gameObject()).AddComponent<Probe>(journal, "Late");
    });
    Object::DestroyImmediate(parent);
    EXPECT_FALSE(late) << "a child made while the tree was dying is destroyed with it";
    Entries entries = journal.Take();
    EXPECT_NE(std::find(entries.begin(), entries.end(), "Late.OnDestroy"), entries.end());
}

TEST_F(LifecycleTest, HookExceptionIsLoggedAndTheFrameGoesOn) {
    LogCapture log;
    auto& faulty = GameObject::Create("Faulty").AddComponent<Probe>(journal, "F");
    // Created after Faulty and so updated after it, which makes G.Update proof that the walk went
    // on past the exception.
    GameObject::Create("Fine").AddComponent<Probe>(journal, "G");
    faulty.On("Update", [](Probe&) { throw std::runtime_error("broken update"); });
    engine().RunFrame();
    EXPECT_TRUE(log.Contains(LogLevel::Error, "broken update"));
    EXPECT_TRUE(log.Contains("'Faulty'"));
    Entries entries = journal.Take();
    EXPECT_NE(std::find(entries.begin(), entries.end(), "G.Update"), entries.end());
}

TEST_F(LifecycleTest, LifetimeExpiresAtDestruction) {
    auto& probe = GameObject::Create("Owner").AddComponent<Probe>(journal, "O");
    LifetimeToken lifetime = probe.Lifetime();
    // The request alone leaves the token valid; it expires with the actual destruction at the
    // frame's end.
    Object::Destroy(probe.gameObject());
    EXPECT_FALSE(lifetime.expired());
    engine().RunFrame();
    EXPECT_TRUE(lifetime.expired());
}

TEST_F(LifecycleTest, ComponentThatDestroysItselfInAwakeLeavesItsObject) {
    auto& object = GameObject::Create("Manager");
    auto& first = object.AddComponent<Probe>(journal, "First");
    auto& second = object.AddComponent<Probe>(journal, "Second");  // its Awake finds it is extra
    Ref<Probe> secondRef(second);
    journal.Take();
    struct Extra : Probe {
        using Probe::Probe;
        void Awake() override {
            Probe::Awake();
            // Destroys itself before AddComponent has gone on to OnEnable, which is why the
            // journal shows neither OnEnable nor OnDisable for Third.
            Object::DestroyImmediate(*this);
        }
    };
    // The Ref is built from the reference that AddComponent returns for a component already
    // destroyed, so that memory must still be readable here.
    Ref<Probe> third(object.AddComponent<Extra>(journal, "Third"));
    EXPECT_FALSE(third) << "gone before AddComponent returned";
    Object::DestroyImmediate(secondRef.Get());
    EXPECT_EQ(journal.Take(),
              (Entries{"Third.Awake", "Third.OnDestroy", "Second.OnDisable", "Second.OnDestroy"}));
    EXPECT_EQ(object.GetComponents<Probe>(), (std::vector<Probe*>{&first}));
    engine().RunFrame();
    EXPECT_EQ(journal.Take(),
              (Entries{"First.Start", "First.FixedUpdate", "First.Update", "First.LateUpdate"}));
}

TEST_F(LifecycleTest, QuitFromAHookOutsideAFrameReturnsIntoLiveMemory) {
    auto& button = GameObject::Create("QuitButton").AddComponent<Probe>(journal, "Q");
    engine().RunFrame();
    button.On("OnDisable", [](Probe& self) { self.field = 1; });
    // As a test's click handler would: outside any frame, then use the component after.
    Application::Quit();
    // Outside a frame there is no frame end to wait for, so the teardown has finished when Quit
    // returns. The reference to button is still used below, so its memory has to outlast the
    // teardown.
    EXPECT_TRUE(engine().HasQuit());
    button.field = 2;  // ASan reports this if the quit released the memory
    EXPECT_EQ(journal.Take().back(), "Q.OnDestroy");
}

TEST_F(LifecycleTest, QuitNotifiesOnceThenTearsDown) {
    auto& active = GameObject::Create("Active").AddComponent<Probe>(journal, "A");
    auto& sleeping = GameObject::Create("Sleeping");
    // Inactive before the probe is added, so S never awakes: it still hears OnApplicationQuit, but
    // gets no OnDisable.
    sleeping.SetActive(false);
    sleeping.AddComponent<Probe>(journal, "S");
    Ref<GameObject> activeRef(active.gameObject());
    engine().RunFrame();
    journal.Take();

    bool quittingSeen = false;
    // The event is reached through the class and the callback captures locals of this test, so it
    // must be unsubscribed before they go out of scope.
    auto id = Engine::OnQuitting().Subscribe([&] {
        // Read inside the callback, because the flag has to be set before subscribers are told.
        quittingSeen = Application::IsQuitting();
        journal.Add("OnQuitting");
    });
    active.On("Update", [](Probe&) { Application::Quit(); });
    engine().RunFrame();
    Engine::OnQuitting().Unsubscribe(id);

    EXPECT_TRUE(quittingSeen);
    // Quit is called in Update, but LateUpdate still follows. Then come the subscribers,
    // OnApplicationQuit for both probes, and the teardown.
    EXPECT_EQ(journal.Take(),
              (Entries{"A.FixedUpdate", "A.Update", "A.LateUpdate", "OnQuitting", "A.OnApplicationQuit",
                       "S.OnApplicationQuit", "A.OnDisable", "A.OnDestroy"}))
        << "the quit waits for the frame's end; the never-awoken component gets no OnDestroy";
    EXPECT_FALSE(activeRef);
    EXPECT_TRUE(engine().HasQuit());
    engine().RunFrames(3);
    EXPECT_TRUE(journal.Take().empty()) << "no frame runs after quit";
    engine().Quit();
    EXPECT_TRUE(journal.Take().empty()) << "quit runs once";
}

}  // namespace
}  // namespace vxc::engine
