/*
 * Runs the frame loop and keeps what it steps: scenes with their object trees, the behaviour list,
 * routine and invocation records, scene jobs and the queues of starts and destructions. Hooks may
 * create, disable or destroy objects while a phase runs, so phases walk swapped-out or counted
 * lists, hold Refs that turn null, and leave empty slots to be closed at the end of the frame.
 * Destruction goes in steps: a request is queued, DestroyNow runs the hooks and clears the
 * anchors, and ReleaseDead frees the memory. SyncComponent turns changes of activation into Awake,
 * OnEnable and OnDisable.
 */
#include "engine/EngineState.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "engine/BackgroundFileWriter.h"
#include "engine/Engine.h"
#include "engine/MainThreadQueue.h"
#include "engine/SteadyClock.h"

namespace vxc::engine {
namespace {

// Not owned: Engine holds the state, sets this after constructing it and clears it in its
// destructor.
EngineState* g_current = nullptr;

constexpr const char* PERSISTENT_SCENE_NAME = "DontDestroyOnLoad";
constexpr int LOAD_PROGRESS_FRAMES = 3;
constexpr float LOAD_PROGRESS[LOAD_PROGRESS_FRAMES + 1] = {0.0f, 0.3f, 0.6f, 0.9f};

// A subtree list borrowed from the engine's spares, so that destroying many small objects
// does not allocate one per object; destructions nested in hooks borrow their own.
class ScratchSubtree {
public:
    explicit ScratchSubtree(std::vector<std::vector<GameObject*>>& spares) : _spares(spares) {
        if (!spares.empty()) {
            list = std::move(spares.back());
            spares.pop_back();
        }
    }
    ~ScratchSubtree() {
        // Only the capacity goes back to the spares; the next borrower must find an empty list.
        list.clear();
        _spares.push_back(std::move(list));
    }
    ScratchSubtree(const ScratchSubtree&) = delete;
    ScratchSubtree& operator=(const ScratchSubtree&) = delete;

    std::vector<GameObject*> list;

private:
    std::vector<std::vector<GameObject*>>& _spares;
};

}  // namespace

// ---- current engine ----

void EngineState::CollectSubtree(GameObject& root, std::vector<GameObject*>& out) {
    // A parent is listed before its children. RefreshActivation depends on this order, because it
    // works out a child's state from the parent's updated one.
    out.push_back(&root);
    const auto& children = root._children.Items();
    for (std::size_t i = 0; i < children.size(); ++i) CollectSubtree(*children[i], out);
}

EngineState& EngineState::Current() {
    if (!g_current) throw std::logic_error("no Engine exists");
    return *g_current;
}

EngineState* EngineState::CurrentOrNull() { return g_current; }

void EngineState::SetCurrent(EngineState* state) { g_current = state; }

// Runs before Engine makes this state the current one, so nothing called from here may rely on
// Current().
EngineState::EngineState(std::unique_ptr<Clock> engineClock)
    : clock(engineClock ? std::move(engineClock) : std::make_unique<SteadyClock>()) {
    active = NewScene(Engine::INITIAL_SCENE_NAME, false);
    scenes.push_back(active);
}

EngineState::~EngineState() = default;

void EngineState::LogHookFault(Component& component, const char* hookName, const char* what) {
    std::string name = component._gameObject ? component._gameObject->name() : std::string("(unattached)");
    Debug::LogError(std::string("[Engine] ") + hookName + " of a component on '" + name + "' threw: " + what);
}

// ---- frame ----

void EngineState::RunFrame() {
    if (hasQuit) return;
    // A nested frame would move the time and walk the same lists underneath a phase that is still
    // using them.
    if (inFrame) throw std::logic_error("RunFrame called inside a frame");
    inFrame = true;
    ++frameCount;
    unscaledDeltaMicros = clock->BeginFrame();
    frameRealMicros = clock->NowMicros();
    // Rounded once per frame, and the rounded step is what gets added: 16667 at a time scale of
    // 0.5 is 8333.5 and becomes 8334. Game time is therefore exactly the sum of the deltas that
    // hooks saw.
    deltaMicros =
        static_cast<std::int64_t>(std::llround(static_cast<double>(unscaledDeltaMicros) * timeScale));
    gameMicros += deltaMicros;

    MainThreadQueue::Instance().Drain();
    ScenePhase();
    StartPhase();
    FixedPhase();
    UpdatePhase([](Component& c) { c.Update(); }, "Update", Component::UPDATE_HOOK);
    UpdatePhase([](Component& c) { c.LateUpdate(); }, "LateUpdate", Component::LATE_UPDATE_HOOK);
    RoutinePhase();
    InvocationPhase();
    EndOfFrame();
    inFrame = false;
    // Held back until the phases are over, since quitting destroys every object and empties the
    // lists they walk.
    if (quitRequested) DoQuit();
}

void EngineState::StartPhase() {
    if (pendingStart.empty()) return;
    std::vector<Ref<Component>> batch;
    // Start may add components, which register in pendingStart; with the batch swapped out, the
    // loop's own list does not change under it.
    batch.swap(pendingStart);
    std::vector<Ref<Component>> keep;
    for (auto& ref : batch) {
        Component* component = ref.Get();
        if (!component || component->_started || component->_dying) continue;
        // A component that is not due yet, or is disabled or inactive, stays queued and is tried
        // again each frame. This is how one enabled much later still gets its Start.
        if (component->_startFrame > frameCount || !component->_live) {
            keep.push_back(ref);
            continue;
        }
        // Both flags are set before the hook, so a Start that throws is not tried again and the
        // updates still follow it.
        component->_started = true;
        component->_ticking = true;
        CallHook(*component, "Start", [component] { component->Start(); });
        // Start may leave its own component disabled or destroyed, and a routine needs a live
        // host.
        if (component->IsDestroyed() || !component->_live) continue;
        Routine routine;
        CallHook(*component, "StartRoutine", [component, &routine] { routine = component->StartRoutine(); });
        if (routine.Valid()) StartRoutine(*component, std::move(routine));
    }
    // Components added during this phase wait for a later frame.
    for (auto& ref : pendingStart) keep.push_back(std::move(ref));
    // The kept ones stand ahead of the new arrivals, so components go on starting in the order
    // they were added.
    pendingStart.swap(keep);
}

void EngineState::FixedPhase() {
    fixedAccumulatorMicros += deltaMicros;
    // What is left after the whole steps carries over to the next frame: with a step of 20000 and
    // 50000 accumulated, two steps run and 10000 remains. A frame shorter than the step may run
    // none. The step must be above 0, or this loop would not end.
    while (fixedAccumulatorMicros >= fixedDeltaMicros) {
        fixedAccumulatorMicros -= fixedDeltaMicros;
        inFixedStep = true;
        UpdatePhase([](Component& c) { c.FixedUpdate(); }, "FixedUpdate", Component::FIXED_UPDATE_HOOK);
        inFixedStep = false;
    }
}

template <class Hook>
void EngineState::UpdatePhase(Hook hook, const char* hookName, std::uint8_t hookBit) {
    // Components added meanwhile are not started yet, so the count taken here covers all.
    const std::size_t count = behaviours.size();
    // The two lists share their indexes. A component destroyed during the walk leaves a null slot
    // instead of shifting the later ones, so none is skipped or visited twice.
    for (std::size_t i = 0; i < count; ++i) {
        if (!(behaviourHooks[i] & hookBit)) continue;
        Component* component = behaviours[i];
        // _ticking folds started, active and enabled into one flag, kept up to date by StartPhase,
        // SyncComponent and MarkDead, so a component disabled by an earlier hook in this walk is
        // passed over.
        if (component && component->_ticking) {
            CallHook(*component, hookName, [component, &hook] { hook(*component); });
        }
    }
}

void EngineState::RoutinePhase() {
    const std::size_t count = routines.size();
    for (std::size_t i = 0; i < count; ++i) {
        // Records are only erased below and at teardown (never while one runs), so a raw
        // pointer holds even when starts during the phase grow the list.
        detail::RoutineRecord* record = routines[i].get();
        if (record->stopped || record->done || record->running) continue;
        // A record stamped with frame 7 is not looked at before frame 8. StartRoutine stamps the
        // present frame because it runs the first part at once, and this keeps the routine from
        // advancing again in the same frame.
        if (frameCount <= record->waitFrame) continue;
        bool due = false;
        using Wait = detail::RoutineRecord::Wait;
        switch (record->wait) {
            case Wait::Frame:
                due = true;
                break;
            case Wait::GameTime:
                due = gameMicros >= record->deadline;
                break;
            case Wait::RealTime:
                // Real time is read anew for each record, so a deadline can pass while the phase
                // runs; game time stands still for the whole frame.
                due = clock->NowMicros() >= record->deadline;
                break;
            case Wait::Predicate:
                try {
                    // Comparing with the expected value lets one kind of wait serve both for a
                    // condition to become true and for it to become false.
                    due = record->predicate() == record->expected;
                } catch (...) {
                    // A predicate that throws ends its own routine only; the fault is reported
                    // first and the loop goes on with the next record.
                    detail::ReportRoutineFault(record, std::current_exception());
                    StopRoutine(*record);
                    continue;
                }
                break;
            // Other waits are not polled. A record left in Running, for example, moves on only
            // when something else resumes it.
            default:
                break;
        }
        if (due) Resume(*record);
    }
    EraseFinishedRoutines(true);
}

void EngineState::EraseFinishedRoutines(bool onlyFinished) {
    std::erase_if(routines, [onlyFinished](const auto& record) {
        // With true, this drops the records that have ended; with false, used at teardown, it
        // drops every one. Either way a running record stays, because its coroutine is still on
        // the call stack and Resume will touch the record afterwards.
        bool finished =
            onlyFinished ? (record->stopped || record->done) && !record->running : !record->running;
        // The host's list holds raw pointers, so the record must leave it before the list here
        // lets go of it.
        if (finished) UnlinkFromHost(*record);
        return finished;
    });
}

void EngineState::InvocationPhase() {
    const std::size_t count = invocations.size();
    for (std::size_t i = 0; i < count; ++i) {
        // Records stay put until the erase below, even when invocations added meanwhile
        // grow the list.
        detail::InvocationRecord& entry = *invocations[i];
        if (entry.askedInFrame >= frameCount) continue;
        // Catches up one period at a time: due at 25 with a period of 25 and game time at 80, it
        // fires for 25, 50 and 75 and is left due at 100. The cancelled flag is tested before each
        // call, so a method that cancels itself ends the catching up.
        while (!entry.cancelled && entry.due <= gameMicros) {
            Component* owner = entry.owner;
            // The record is settled before the call. A one-shot already counts as gone, so its
            // method sees IsInvoking() false and may ask for itself again. Adding the period to
            // the old due time, not to the present time, keeps late frames from making the rate
            // drift.
            if (entry.period > 0) {
                entry.due += entry.period;
            } else {
                entry.cancelled = true;
            }
            auto found = owner->_invocables.find(entry.name);
            if (found == owner->_invocables.end()) {
                Debug::LogError("[Component] Invoke: no invocable named '" + entry.name + "'");
                entry.cancelled = true;
                break;
            }
            auto method = found->second;  // the call may replace it in the map
            CallHook(*owner, "Invoke", *method);
        }
    }
    std::erase_if(invocations, [](const auto& entry) {
        // If the owner was destroyed, MarkDead has already unlinked the record, so this returns
        // without touching an owner that may be freed.
        if (entry->cancelled) UnlinkFromOwner(*entry);
        return entry->cancelled;
    });
}

void EngineState::EndOfFrame() {
    // The batch buffer is kept across frames: a frame that destroys many objects must not
    // pay for growing (and releasing) a new one each time.
    while (!pendingDestroy.empty()) {
        // The swap leaves pendingDestroy empty for requests that the hooks below make; the outer
        // loop then takes those as the next batch.
        destroyBatch.swap(pendingDestroy);
        for (auto& ref : destroyBatch) {
            // The Ref is null when an earlier entry already took the target along, such as a child
            // whose parent was destroyed first.
            if (Object* target = ref.Get()) DestroyNow(*target);
        }
        destroyBatch.clear();
    }
    if (behavioursHaveGaps) CompactBehaviours();
    ReleaseDead();
}

// Closes the gaps and keeps the order: A, null, B becomes A, B, and B's index goes from 2 to 1.
// The index must follow the move, because MarkDead finds the slot through it. Not to be called
// while a phase walks the list, since the slots shift.
void EngineState::CompactBehaviours() {
    std::size_t kept = 0;
    for (std::size_t i = 0; i < behaviours.size(); ++i) {
        Component* component = behaviours[i];
        if (!component) continue;
        if (kept != i) {
            behaviours[kept] = component;
            behaviourHooks[kept] = behaviourHooks[i];
            component->_behaviourIndex = kept;
        }
        ++kept;
    }
    behaviours.resize(kept);
    behaviourHooks.resize(kept);
    behavioursHaveGaps = false;
}

void EngineState::ReleaseDead() {
    // Destructors may destroy more; what they add waits for the next release. The buffers
    // are kept: releasing a large one after many small frees makes the allocator coalesce
    // them all at once, a cost that grows faster than the number of objects.
    releasingComponents.swap(deadComponents);
    releasingObjects.swap(deadObjects);
    releasingComponents.clear();
    releasingObjects.clear();
}

// ---- hierarchy ----

std::shared_ptr<detail::SceneData> EngineState::SceneForNewRoot() {
    // While a load's builder runs, new roots belong to the scene being built, which in an additive
    // load is not the active one.
    if (buildTarget) return buildTarget;
    if (!active) {
        active = NewScene(Engine::INITIAL_SCENE_NAME, false);
        scenes.push_back(active);
    }
    return active;
}

GameObject& EngineState::CreateObject(std::string name, GameObject* parent, bool rect) {
    if (parent && parent->IsDestroyed())
        throw std::logic_error("GameObject::Create: the parent is destroyed");
    std::unique_ptr<GameObject> object(new GameObject(std::move(name), rect));
    GameObject& created = *object;
    if (parent) {
        object->_parent = parent;
        // Under an inactive parent the object starts out inactive, so Awake of components added to
        // it waits until the hierarchy becomes active.
        object->_activeInHierarchy = parent->_activeInHierarchy;
        parent->_children.Add(std::move(object));
    } else {
        object->_activeInHierarchy = true;
        AttachRoot(SceneForNewRoot(), std::move(object));
    }
    return created;
}

// Hands ownership over from the parent or, for a root, from its scene. The caller must attach the
// result elsewhere or keep it, because dropping it frees the object with its children. Null means
// that the object was held by neither.
std::unique_ptr<GameObject> EngineState::Detach(GameObject& object) {
    std::unique_ptr<GameObject> owned;
    if (object._parent) {
        owned = object._parent->_children.Take(object);
        object._parent = nullptr;
    } else if (object._scene) {
        owned = object._scene->roots.Take(object);
        object._scene.reset();
    }
    return owned;
}

void EngineState::AttachRoot(const std::shared_ptr<detail::SceneData>& scene,
                             std::unique_ptr<GameObject> object) {
    object->_scene = scene;
    object->_parent = nullptr;
    scene->roots.Add(std::move(object));
}

void EngineState::SetParent(GameObject& object, GameObject* parent, bool worldPositionStays) {
    if (object.IsDestroyed() || object._dying) return;
    if (parent == object._parent) return;
    if (parent) {
        if (parent->IsDestroyed() || parent->_dying) {
            Debug::LogError("[GameObject] SetParent: the new parent of '" + object.name() + "' is destroyed");
            return;
        }
        // Climbs from the new parent to its root. If A is above B, putting A under B meets A on
        // the way up and is refused; otherwise the two would own each other and hang loose from
        // every scene.
        for (GameObject* up = parent; up; up = up->_parent) {
            if (up == &object) {
                Debug::LogError("[GameObject] SetParent: '" + object.name() + "' cannot go under itself");
                return;
            }
        }
    }
    Transform& transform = object.transform();
    // The world values depend on the old ancestors, so they are read before the object is
    // detached.
    Vector3 worldPosition = transform.position();
    Quaternion worldRotation = transform.rotation();
    Vector3 worldScale = transform.lossyScale();
    // Also taken before detaching, so that a child turned into a root stays in the scene it was
    // in.
    std::shared_ptr<detail::SceneData> scene = object.scene()._data;

    std::unique_ptr<GameObject> owned = Detach(object);
    if (!owned) return;
    if (parent) {
        owned->_parent = parent;
        parent->_children.Add(std::move(owned));
    } else {
        AttachRoot(scene ? scene : SceneForNewRoot(), std::move(owned));
    }
    if (worldPositionStays) {
        transform.SetPosition(worldPosition);
        transform.SetRotation(worldRotation);
        Transform* up = transform.parent();
        // The parent's scale is divided out: a world scale of 4 under a parent scaled by 2 gives a
        // local scale of 2. A root takes the world scale as it is.
        transform.SetLocalScale(up ? Vector3::Divide(worldScale, up->lossyScale()) : worldScale);
    }
    // Comes last because it runs hooks, which should find the object in its new place with its
    // transform settled.
    RefreshActivation(object);
}

void EngineState::RefreshActivation(GameObject& root) {
    std::vector<GameObject*> subtree;
    CollectSubtree(root, subtree);
    // Hooks called below may destroy or move objects, so the raw list is turned into Refs before
    // the first hook runs.
    std::vector<Ref<GameObject>> order(subtree.begin(), subtree.end());
    for (auto& ref : order) {
        GameObject* object = ref.Get();
        if (!object || object->_dying) continue;
        // An object switched off itself stays inactive when its parent becomes active. Its state
        // then does not change, so its components get no hooks.
        bool wanted = object->_activeSelf && (!object->_parent || object->_parent->_activeInHierarchy);
        if (wanted == object->_activeInHierarchy) continue;
        object->_activeInHierarchy = wanted;
        // A copy for the same reason: a hook may add or remove components of this very object.
        std::vector<Ref<Component>> components;
        for (auto& component : object->_components) components.emplace_back(component.get());
        for (auto& component : components) {
            if (Component* live = component.Get()) SyncComponent(*live);
        }
    }
}

// The recorded index must match the slot in both lists. A component added in frame 5 gets start
// frame 6, even when it is added before that frame's start phase.
void EngineState::RegisterComponent(Component& component, std::uint8_t updateHooks) {
    component._behaviourIndex = behaviours.size();
    behaviours.push_back(&component);
    behaviourHooks.push_back(updateHooks);
    component._startFrame = frameCount + 1;
    pendingStart.emplace_back(&component);
}

// Compares what the flags ask for with _live and calls the hooks that close the difference.
// Callers change a flag first and then call this; when nothing differs, nothing runs. Dying counts
// as not live, so destruction reaches OnDisable by the same route.
void EngineState::SyncComponent(Component& component) {
    if (component.IsDestroyed()) return;
    GameObject& object = *component._gameObject;
    if (object._activeInHierarchy && !component._awoken && !component._dying && !object._dying) {
        // Marked before the hook, so that an Awake which calls SetEnabled and comes back in here
        // does not run a second time.
        component._awoken = true;
        CallHook(component, "Awake", [&component] { component.Awake(); });
        if (component.IsDestroyed()) return;
    }
    // Worked out only after Awake, which may have disabled the component or deactivated its
    // object.
    bool shouldLive = component._enabled && component._awoken && object._activeInHierarchy &&
                      !component._dying && !object._dying;
    if (shouldLive && !component._live) {
        component._live = true;
        // A component that has started goes straight back to its updates; one that has not waits
        // for StartPhase to set the flag.
        component._ticking = component._started;
        CallHook(component, "OnEnable", [&component] { component.OnEnable(); });
    } else if (!shouldLive && component._live) {
        component._live = false;
        component._ticking = false;
        CallHook(component, "OnDisable", [&component] { component.OnDisable(); });
        // Routines end when their host is disabled and do not resume when it is enabled again.
        StopRoutines(component);
    }
}

void EngineState::SetEnabled(Component& component, bool enabled) {
    if (component._enabled == enabled) return;
    component._enabled = enabled;
    SyncComponent(component);
}

void EngineState::MoveToPersistent(GameObject& object) {
    if (object._dying) return;
    if (object._parent) {
        Debug::LogWarning("[GameObject] DontDestroyOnLoad: '" + object.name() + "' is not a root object");
        return;
    }
    // Created on first need and kept out of the scenes list, which is why a Single load does not
    // unload it.
    if (!persistent) persistent = NewScene(PERSISTENT_SCENE_NAME, true);
    if (object._scene == persistent) return;
    std::unique_ptr<GameObject> owned = Detach(object);
    if (owned) AttachRoot(persistent, std::move(owned));
}

// ---- destruction ----

void EngineState::RequestDestroy(Object& target) {
    // The flag keeps an object asked for twice from being queued twice. Until the queue is worked
    // off, the target stays alive and its hooks go on running.
    if (target._dying || target._destroyRequested || target.IsDestroyed()) return;
    target._destroyRequested = true;
    pendingDestroy.emplace_back(&target);
}

void EngineState::DestroyNow(Object& target) {
    if (auto* object = dynamic_cast<GameObject*>(&target)) {
        DestroyObjectNow(*object);
    } else {
        DestroyComponentNow(static_cast<Component&>(target));
    }
}

void EngineState::RunDestroyHooks(Component& component) {
    if (component._destroyHookDone) return;
    // Set even when Awake never ran and there is nothing to call, because DestroyObjectNow takes
    // this flag as the sign that it has dealt with the component.
    component._destroyHookDone = true;
    if (component._awoken) CallHook(component, "OnDestroy", [&component] { component.OnDestroy(); });
}

void EngineState::DestroyObjectNow(GameObject& object) {
    if (object._dying || object.IsDestroyed()) return;
    // Hooks may add components or children to the dying tree: repeat until a pass finds
    // nothing new, so that everything in it got its hooks before it is marked destroyed.
    ScratchSubtree scratch(spareSubtrees);
    std::vector<GameObject*>& subtree = scratch.list;
    bool sawNew = true;
    while (sawNew) {
        sawNew = false;
        subtree.clear();
        CollectSubtree(object, subtree);
        // The whole tree is marked before any hook, so every component in it counts as not live
        // and OnDisable runs across the tree before the first OnDestroy of this pass.
        for (GameObject* member : subtree) member->_dying = true;
        for (GameObject* member : subtree) {
            // Walked by index with the size read anew, because a hook may add a component and make
            // the vector reallocate.
            for (std::size_t i = 0; i < member->_components.size(); ++i) {
                Component& component = *member->_components[i];
                if (!component._dying) {
                    component._dying = true;
                    sawNew = true;
                }
                SyncComponent(component);
            }
        }
        for (GameObject* member : subtree) {
            for (std::size_t i = 0; i < member->_components.size(); ++i) {
                Component& component = *member->_components[i];
                // Asks for another pass, so a tree with components takes at least two: one that
                // runs the hooks and one that finds nothing left.
                if (!component._destroyHookDone) sawNew = true;
                RunDestroyHooks(component);
            }
        }
    }
    subtree.clear();
    CollectSubtree(object, subtree);
    // Taken out only now, so that the hooks still saw the object under its parent or in its scene.
    std::unique_ptr<GameObject> owned = Detach(object);
    for (GameObject* member : subtree) {
        for (auto& component : member->_components) MarkDead(*component);
        // Clearing the anchor turns Refs to the object null although its memory stays.
        member->_anchor->target = nullptr;
    }
    // Holding the top object is enough, as it owns its children. The memory lasts until
    // ReleaseDead, since a hook of one of these objects may still be on the call stack.
    if (owned) deadObjects.push_back(std::move(owned));
}

void EngineState::DestroyComponentNow(Component& component) {
    if (component._dying || component.IsDestroyed()) return;
    component._dying = true;
    SyncComponent(component);
    RunDestroyHooks(component);
    auto& list = component._gameObject->_components;
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (it->get() == &component) {
            // Kept instead of freed, because the component may be destroying itself from one of
            // its own methods.
            deadComponents.push_back(std::move(*it));
            list.erase(it);
            break;
        }
    }
    MarkDead(component);
}

void EngineState::MarkDead(Component& component) {
    if (component.IsDestroyed()) return;
    component._live = false;
    component._ticking = false;
    StopRoutines(component);
    CancelInvocations(component, nullptr);
    // The records go at the next invocation phase; the component may be released before.
    while (detail::InvocationRecord* entry = component._firstInvocation) UnlinkFromOwner(*entry);
    std::size_t index = component._behaviourIndex;
    if (index < behaviours.size() && behaviours[index] == &component) {
        behaviours[index] = nullptr;
        behavioursHaveGaps = true;
    }
    // Dropping the token tells tasks bound to this component that it is gone.
    component._lifetime.reset();
    component._anchor->target = nullptr;
}

// ---- routines ----

RoutineHandle EngineState::StartRoutine(Component& host, Routine routine) {
    if (!routine.Valid()) return {};
    // An object being destroyed or an engine that is quitting refuses new routines, and the caller
    // gets an empty handle.
    if (host.IsDestroyed() || host._dying || !host.IsActiveAndEnabled() || quitting) {
        std::string name = host._gameObject ? host._gameObject->name() : std::string();
        Debug::LogWarning("[Component] StartCoroutine: the host on '" + name +
                          "' is not active and enabled; the routine does not start");
        return {};
    }
    auto record = std::allocate_shared<detail::RoutineRecord>(detail::PoolAllocator<detail::RoutineRecord>());
    record->host = &host;
    record->routine = std::move(routine);
    record->routine._handle.promise().record = record.get();
    // The coroutine that the next Resume continues; at the start it is the routine's own.
    record->leaf = record->routine._handle;
    record->waitFrame = frameCount;
    // The record is listed and linked before the first part runs, because that part may already
    // stop all routines of its host and must be found among them.
    routines.push_back(record);
    LinkToHost(*record);
    Resume(*record);
    return RoutineHandle(record);
}

void EngineState::Resume(detail::RoutineRecord& record) {
    if (record.stopped || record.done || record.running || !record.leaf) return;
    record.wait = detail::RoutineRecord::Wait::Running;
    record.predicate = nullptr;
    // Taken out before resuming, so unless a new wait fills it again, a further Resume returns at
    // once.
    std::coroutine_handle<> leaf = std::exchange(record.leaf, {});
    record.running = true;
    leaf.resume();
    record.running = false;
    // A routine stopped or finished while it ran could not have its frames destroyed under it;
    // control is back here, so they can go.
    if (record.stopped || record.done) record.DestroyFrames();
}

void EngineState::StopRoutine(detail::RoutineRecord& record) {
    if (record.stopped || record.done) return;
    // Set before the frames are destroyed, so a destructor inside them that stops the same routine
    // again returns at once. A running routine is only marked, and Resume cleans up after it.
    record.stopped = true;
    record.predicate = nullptr;
    if (!record.running) record.DestroyFrames();
}

void EngineState::StopRoutines(Component& host) {
    // In the order they were started (the list has the newest first). Stopping destroys
    // frames, whose destructors may start routines (they land in front and are stopped too)
    // or stop some: each record leaves the list before its stop.
    detail::RoutineRecord* record = host._firstRoutine;
    while (record && record->nextOnHost) record = record->nextOnHost;
    while (record) {
        // Read first, because unlinking clears the links. Routines started as 1, 2, 3 are listed
        // as 3, 2, 1 and stopped from the tail.
        detail::RoutineRecord* previous = record->prevOnHost;
        UnlinkFromHost(*record);
        StopRoutine(*record);
        record = previous;
    }
}

void EngineState::LinkToHost(detail::RoutineRecord& record) {
    Component& host = *record.host;
    record.prevOnHost = nullptr;
    record.nextOnHost = host._firstRoutine;
    if (host._firstRoutine) host._firstRoutine->prevOnHost = &record;
    host._firstRoutine = &record;
    record.onHost = true;
}

void EngineState::UnlinkFromHost(detail::RoutineRecord& record) {
    // A record may be unlinked by StopRoutines and again when it is erased; the second call must
    // not reach for a host that may be freed by then.
    if (!record.onHost) return;
    if (record.prevOnHost) {
        record.prevOnHost->nextOnHost = record.nextOnHost;
    } else {
        record.host->_firstRoutine = record.nextOnHost;
    }
    if (record.nextOnHost) record.nextOnHost->prevOnHost = record.prevOnHost;
    record.prevOnHost = record.nextOnHost = nullptr;
    record.onHost = false;
}

// ---- invocations ----

void EngineState::AddInvocation(Component& owner, const std::string& name, double delay, double period) {
    if (owner.IsDestroyed() || owner._dying) return;
    if (owner._invocables.find(name) == owner._invocables.end()) {
        Debug::LogError("[Component] Invoke: no invocable named '" + name + "'");
        return;
    }
    std::int64_t periodMicros = 0;
    if (period != 0) {
        periodMicros = SecondsToMicros(period);
        // A period above 0 can still round to 0 microseconds, as 0.0000001 seconds does.
        // InvocationPhase would take that for a one-shot, so it is refused.
        if (periodMicros <= 0) {
            Debug::LogError("[Component] InvokeRepeating: the period of '" + name + "' must be above 0");
            return;
        }
    }
    // At game time 1000000 a delay of 0.5 seconds is due at 1500000; a negative delay counts as 0.
    std::int64_t due = gameMicros + std::max<std::int64_t>(0, SecondsToMicros(delay));
    auto record = std::make_unique<detail::InvocationRecord>(
        detail::InvocationRecord{&owner, name, due, periodMicros, frameCount});
    // Linked at the front of the owner's own list, so cancelling and asking walk only that
    // component's records.
    record->nextOnOwner = owner._firstInvocation;
    if (owner._firstInvocation) owner._firstInvocation->prevOnOwner = record.get();
    owner._firstInvocation = record.get();
    record->onOwner = true;
    invocations.push_back(std::move(record));
}

void EngineState::CancelInvocations(const Component& owner, const std::string* name) {
    for (auto* entry = owner._firstInvocation; entry; entry = entry->nextOnOwner) {
        // Only marks the record, since InvocationPhase may be in the middle of calling it; the
        // phase erases it afterwards.
        if (!name || entry->name == *name) entry->cancelled = true;
    }
}

bool EngineState::HasInvocations(const Component& owner, const std::string* name) const {
    for (auto* entry = owner._firstInvocation; entry; entry = entry->nextOnOwner) {
        // Cancelled records can stay listed until the next invocation phase, so they must not
        // count.
        if (!entry->cancelled && (!name || entry->name == *name)) return true;
    }
    return false;
}

void EngineState::UnlinkFromOwner(detail::InvocationRecord& record) {
    if (!record.onOwner) return;
    if (record.prevOnOwner) {
        record.prevOnOwner->nextOnOwner = record.nextOnOwner;
    } else {
        record.owner->_firstInvocation = record.nextOnOwner;
    }
    if (record.nextOnOwner) record.nextOnOwner->prevOnOwner = record.prevOnOwner;
    record.prevOnOwner = record.nextOnOwner = nullptr;
    record.onOwner = false;
}

// ---- scenes ----

std::shared_ptr<detail::SceneData> EngineState::NewScene(const std::string& name, bool isPersistent) {
    return std::make_shared<detail::SceneData>(name, nextSceneHandle++, isPersistent);
}

void EngineState::ScenePhase() {
    if (sceneJobs.empty()) return;
    std::vector<SceneJob> jobs;
    // Builders and completed handlers may ask for more loads; those land in the emptied list and
    // are put behind the kept jobs at the end.
    jobs.swap(sceneJobs);
    std::vector<SceneJob> keep;
    for (auto& job : jobs) {
        if (job.askedInFrame >= frameCount) {
            keep.push_back(std::move(job));
            continue;
        }
        if (job.unload) {
            UnloadNow(job.scene);
        } else {
            // A load asked in frame 10 shows 0.3, 0.6 and 0.9 in frames 11 to 13 and completes in
            // frame 14. An unload runs in the first later frame.
            std::int64_t frames = frameCount - job.askedInFrame;
            if (frames <= LOAD_PROGRESS_FRAMES) {
                job.operation->_progress = LOAD_PROGRESS[frames];
                keep.push_back(std::move(job));
                continue;
            }
            CompleteLoad(job);
        }
        // Both are set before the event, so its handlers see a finished operation.
        job.operation->_progress = 1;
        job.operation->_isDone = true;
        job.operation->completed.Invoke(*job.operation);
    }
    for (auto& job : sceneJobs) keep.push_back(std::move(job));
    sceneJobs.swap(keep);
}

void EngineState::CompleteLoad(SceneJob& job) {
    auto scene = NewScene(job.name, false);
    if (job.mode == LoadSceneMode::Single) {
        // A copy, because UnloadNow erases from scenes. The new scene is listed and made active
        // before the others go, so roots created by their destroy hooks land in it and an active
        // scene remains throughout.
        auto others = scenes;
        scenes.push_back(scene);
        active = scene;
        for (auto& other : others) UnloadNow(other);
    } else {
        scenes.push_back(scene);
    }
    auto found = builders.find(job.name);
    if (found == builders.end()) return;
    // Copied so that the builder survives being replaced in the map while it runs. A name without
    // a builder simply gives an empty scene.
    SceneManager::Builder builder = found->second;
    // Restored below even after an exception, or later roots would go on landing in this scene.
    // What a failed builder had created so far stays.
    auto previousTarget = std::exchange(buildTarget, scene);
    Scene handle(scene);
    try {
        builder(handle);
    } catch (const std::exception& e) {
        Debug::LogError("[SceneManager] LoadSceneAsync: building '" + job.name + "' threw: " + e.what());
    } catch (...) {
        Debug::LogError("[SceneManager] LoadSceneAsync: building '" + job.name + "' threw");
    }
    buildTarget = previousTarget;
}

void EngineState::UnloadNow(const std::shared_ptr<detail::SceneData>& scene) {
    // A scene unloaded twice, or by a hook during another unload, is done only once.
    if (!scene || !scene->loaded) return;
    scene->unloading = true;
    // Destroy hooks may create objects in the scene; they go too.
    for (int pass = 0; pass < 100 && !scene->roots.Empty(); ++pass) {
        // Held as Refs because the hooks of one root may destroy another root in this list.
        std::vector<Ref<GameObject>> roots;
        for (auto& root : scene->roots.Items()) roots.emplace_back(root.get());
        for (auto& root : roots) {
            if (GameObject* object = root.Get()) DestroyObjectNow(*object);
        }
    }
    scene->loaded = false;
    std::erase(scenes, scene);
    // Falls back to the first scene still listed; with none left, SceneForNewRoot makes a fresh
    // one when it is next needed.
    if (active == scene) active = scenes.empty() ? nullptr : scenes.front();
    if (buildTarget == scene) buildTarget = nullptr;
}

// ---- quit ----

void EngineState::RequestQuit() {
    if (quitting || hasQuit) return;
    if (inFrame) {
        quitRequested = true;
    } else {
        DoQuit();
    }
}

void EngineState::DoQuit() {
    if (quitting || hasQuit) return;
    // Stays true from here on, which makes repeated calls return and StartRoutine refuse new
    // routines.
    quitting = true;
    quitRequested = false;
    try {
        Engine::OnQuitting().Invoke();
    } catch (const std::exception& e) {
        Debug::LogError(std::string("[Engine] Quit: a quitting handler threw: ") + e.what());
    } catch (...) {
        Debug::LogError("[Engine] Quit: a quitting handler threw");
    }
    // Taken before the first hook, so components that the hooks add are not notified, and
    // destroyed ones come back as null.
    std::vector<Ref<Component>> all;
    for (Component* component : behaviours) {
        if (component) all.emplace_back(component);
    }
    for (auto& ref : all) {
        Component* component = ref.Get();
        if (!component || component->_quitNotified) continue;
        component->_quitNotified = true;
        CallHook(*component, "OnApplicationQuit", [component] { component->OnApplicationQuit(); });
    }
    // Follows only after every component was notified, so OnApplicationQuit still finds the
    // objects of the others.
    TearDown();
    // Saves made up to here (quit handlers' included) are on disk before quit returns.
    BackgroundFileWriter::Instance().FlushAll();
    hasQuit = true;
}

void EngineState::TearDown() {
    for (int pass = 0; pass < 100; ++pass) {
        // The persistent scene is not in scenes and must be added by hand. Passes repeat because
        // destroy hooks may create new objects, and end with the first that finds none.
        std::vector<std::shared_ptr<detail::SceneData>> all = scenes;
        if (persistent) all.push_back(persistent);
        bool any = false;
        for (auto& scene : all) {
            std::vector<Ref<GameObject>> roots;
            for (auto& root : scene->roots.Items()) roots.emplace_back(root.get());
            for (auto& root : roots) {
                if (GameObject* object = root.Get()) {
                    DestroyObjectNow(*object);
                    any = true;
                }
            }
        }
        if (!any) break;
    }
    for (std::size_t i = 0; i < routines.size(); ++i) StopRoutine(*routines[i]);
    // A quit asked outside a frame by a running routine (resumed by a task) keeps that
    // record until the routine reaches its next wait.
    EraseFinishedRoutines(false);
    for (auto& entry : invocations) UnlinkFromOwner(*entry);
    invocations.clear();
    pendingDestroy.clear();
    pendingStart.clear();
    // Loads and unloads still waiting are dropped, so their completed events are not raised.
    sceneJobs.clear();
    CompactBehaviours();
    // The memory stays until the engine goes: a quit asked inside a hook outside a frame
    // returns into that hook.
}

}  // namespace vxc::engine
