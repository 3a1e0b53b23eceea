/*
 * Plays tweens from one registry of shared states, which a driver component walks each frame. A
 * Tween handle edits its state; the driver adds the frame's time to the position and calls Seek,
 * which reads the start value once the delay is over and applies the eased value. For a sequence,
 * Seek runs the passed callbacks and then seeks the members by their own times. CompleteNow and
 * FinishKill mark a state as over, and the end of the walk erases it. Times are whole
 * microseconds, and a position includes the delay.
 */
#include "engine/ui/Tween.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

#include "engine/Clock.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/RectTransform.h"
#include "engine/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sequence.h"
#include "engine/ui/TweenState.h"

namespace vxc::engine {
namespace detail {
namespace {

class TweenDriver;

// The list shares ownership of the states, so a tween plays on when its maker keeps no handle. An
// empty driver Ref tells NewTweenState to clear old states and create a new driver.
struct TweenRegistry {
    std::vector<std::shared_ptr<TweenState>> active;
    Ref<TweenDriver> driver;
    // While the driver walks `active` in place, nothing is erased from it (killed and
    // detached tweens are only marked); the walk tidies it at the end.
    bool walking = false;
    // Tweens dropped during a walk, kept alive until it ends.
    std::vector<std::shared_ptr<TweenState>> retired;
};

TweenRegistry& Registry() {
    static TweenRegistry registry;
    return registry;
}

void Seek(TweenState& state, std::int64_t to);

// The killed flag is set first, so onKill runs at most once even if it kills the tween again.
// Emptying both callbacks releases what they captured.
void FinishKill(TweenState& state, bool callbacks) {
    if (state.killed) return;
    state.killed = true;
    auto onKill = std::move(state.onKill);
    state.onComplete = nullptr;
    state.onKill = nullptr;
    if (callbacks && onKill) onKill();
}

void CompleteNow(TweenState& state) {
    if (state.killed || state.complete) return;
    state.complete = true;
    // Called through a copy, because the callback may kill this tween, and FinishKill empties the
    // stored function while it would still be running.
    auto onComplete = state.onComplete;
    if (onComplete) onComplete();
    FinishKill(state, true);
}

// Loop index and time within it for a time past the delay (`u`), for a tween of `span`.
void LoopAt(const TweenState& state, std::int64_t u, std::int64_t span, int& loop, std::int64_t& local) {
    // Avoids dividing by zero below. A tween without length stands in its last loop, or in loop 0
    // if it is endless.
    if (span <= 0) {
        loop = state.loops < 0 ? 0 : std::max(0, state.loops - 1);
        local = 0;
        return;
    }
    // The exact end belongs to the last loop at full span, not to a new loop at 0. With a span of
    // 2 s and 3 loops, 4 s gives loop 2 at 0, and 6 s gives loop 2 at 2 s.
    if (state.loops >= 0 && u >= span * state.loops) {
        loop = std::max(0, state.loops - 1);
        local = span;
        return;
    }
    loop = static_cast<int>(u / span);
    local = u % span;
}

// Loops count from 0, so the second one is the first to run backward; a Yoyo tween with 2 loops
// ends at its start value.
bool Backward(const TweenState& state, int loop) { return state.loopType == LoopType::Yoyo && loop % 2 == 1; }

// Runs the sequence's callbacks that the move from `from` to `to` (absolute times) passes
// going forward, loop by loop.
void FireCallbacks(TweenState& state, std::int64_t from, std::int64_t to) {
    std::int64_t span = state.duration;
    std::int64_t fromU = from - state.delay;
    std::int64_t toU = to - state.delay;
    // Seeking backward or staying in place runs no callback.
    if (toU < 0 || toU <= fromU) return;
    int firstLoop = 0;
    std::int64_t firstLocal = -1;  // before the start, so callbacks at 0 run
    if (fromU >= 0) LoopAt(state, fromU, span, firstLoop, firstLocal);
    int lastLoop;
    std::int64_t lastLocal;
    LoopAt(state, toU, span, lastLoop, lastLocal);
    // Adding an item changes the count, which marks the cached order as stale.
    if (!state.callbackOrder || state.callbackOrderItems != state.items.size()) {
        // Sorted once per change of the sequence, not at every frame it runs.
        auto order = std::make_shared<std::vector<std::size_t>>();
        for (std::size_t i = 0; i < state.items.size(); ++i) {
            if (state.items[i].callback) order->push_back(i);
        }
        // The stable sort keeps callbacks with the same time in the order they were added.
        std::stable_sort(order->begin(), order->end(), [&state](std::size_t a, std::size_t b) {
            return state.items[a].at < state.items[b].at;
        });
        state.callbackOrder = std::move(order);
        state.callbackOrderItems = state.items.size();
    }
    // Holding the pointer keeps this order alive if a callback leads to a nested seek that builds
    // a new one.
    const std::shared_ptr<const std::vector<std::size_t>> callbacks = state.callbackOrder;
    for (int loop = firstLoop; loop <= lastLoop; ++loop) {
        if (Backward(state, loop)) continue;
        std::int64_t lo = loop == firstLoop ? firstLocal : -1;
        std::int64_t hi = loop == lastLoop ? lastLocal : span;
        for (std::size_t index : *callbacks) {
            if (state.killed) return;
            const TweenState::Item& item = state.items[index];
            // The lower bound is excluded and the upper one included, so a callback exactly on a
            // frame's time runs once. With a span of 1 s, a move from 0.8 s to 1.3 s runs those
            // after 0.8 s up to 1 s in loop 0, then those from 0 to 0.3 s in loop 1.
            if (item.at > lo && item.at <= hi) {
                // Copied, because the callback may add items to the sequence and so move the
                // storage it is called from.
                auto callback = item.callback;
                callback();
            }
        }
    }
}

void SeekMembers(TweenState& state, std::int64_t local) {
    for (auto& item : state.items) {
        if (!item.tween) continue;
        TweenState& member = *item.tween;
        if (member.killed) continue;
        if (member.TargetGone()) {
            FinishKill(member, false);
            continue;
        }
        if (local < item.at) {
            // A member that has started goes back to its start value. One that has not is left
            // alone, so that it does not capture its start value too early.
            if (member.captured) Seek(member, 0);
            continue;
        }
        std::int64_t total = member.Total();
        std::int64_t memberTime = local - item.at;
        // Past its end a member is held there: one of 1 s placed at 2 s is sought to 1 s when the
        // sequence is at 5 s.
        if (total >= 0) memberTime = std::min(memberTime, total);
        Seek(member, memberTime);
        if (total >= 0 && memberTime >= total && !member.complete) {
            // Marked complete but not killed, so a looping sequence can play it again. The flag
            // also keeps onComplete from running at each later seek.
            member.complete = true;
            auto onComplete = member.onComplete;
            if (onComplete) onComplete();
        } else if (total >= 0 && memberTime < total) {
            member.complete = false;  // the sequence looped back over it
        }
        // The member's callback may have killed the whole sequence.
        if (state.killed) return;
    }
}

void Seek(TweenState& state, std::int64_t to) {
    std::int64_t from = state.position;
    // Stored before any callback runs, so a nested seek starts from the new time; `from` keeps the
    // old one for FireCallbacks.
    state.position = to;
    if (to < state.delay) {
        if (state.captured && !state.sequence && state.apply) state.apply(EvaluateEase(state.ease, 0.0f));
        return;
    }
    // The start value is read when the delay ends, not when the tween is made, so changes made
    // meanwhile count. It is read once, and later loops reuse it.
    if (!state.captured) {
        state.captured = true;
        if (state.capture) state.capture();
    }
    int loop;
    std::int64_t local;
    LoopAt(state, to - state.delay, state.duration, loop, local);
    bool backward = Backward(state, loop);
    if (!state.sequence) {
        float progress =
            state.duration <= 0
                ? 1.0f
                : static_cast<float>(static_cast<double>(local) / static_cast<double>(state.duration));
        // Reversed before easing, so the way back retraces the same curve. At 0.5 s of a 2 s loop,
        // progress 0.25 becomes 0.75.
        if (backward) progress = 1.0f - progress;
        if (state.apply) state.apply(EvaluateEase(state.ease, progress));
        return;
    }
    // Callbacks run before this seek moves the members, so they see the values from before it. One
    // of them may kill the sequence, hence the check that follows.
    FireCallbacks(state, from, to);
    if (state.killed) return;
    SeekMembers(state, backward ? state.duration - local : local);
}

class TweenDriver : public Component {
protected:
    void Update() override {
        auto& registry = Registry();
        std::int64_t frame = Time::frameCount();
        std::int64_t scaled = Time::deltaTimeMicros();
        std::int64_t unscaled = SecondsToMicros(Time::unscaledDeltaTime());
        // Tweens made during the walk are appended past `count` and start next frame anyway.
        const std::size_t count = registry.active.size();
        registry.walking = true;
        // The size is checked again because OnDestroy can empty the list in the middle of the
        // walk.
        for (std::size_t i = 0; i < count && i < registry.active.size(); ++i) {
            // Kept alive by the list, which only grows during the walk.
            TweenState* state = registry.active[i].get();
            if (state->killed || state->inSequence) continue;
            if (state->TargetGone()) {
                FinishKill(*state, false);
                continue;
            }
            // A tween made in this frame waits for the next, so the chained setters have taken
            // effect before its first step.
            if (state->paused || state->createdFrame >= frame) continue;
            std::int64_t next =
                std::max<std::int64_t>(state->position, 0) + (state->unscaled ? unscaled : scaled);
            std::int64_t total = state->Total();
            // A long frame lands on the exact end: 0.9 s plus a step of 0.2 s in a 1 s tween gives
            // 1 s.
            if (total >= 0) next = std::min(next, total);
            Seek(*state, next);
            // Does nothing if a callback during the seek has already ended the tween.
            if (total >= 0 && next >= total) CompleteNow(*state);
        }
        registry.walking = false;
        // Sequence members leave the list here and live on through the sequence's items.
        std::erase_if(registry.active, [](const auto& state) { return state->killed || state->inSequence; });
        registry.retired.clear();
    }

    void OnDestroy() override {
        // The engine is going (or the driver with it): drop every tween without callbacks.
        auto& registry = Registry();
        auto states = std::move(registry.active);
        registry.active.clear();
        for (auto& state : states) FinishKill(*state, false);
        // The walk may still be using one of these states, so they must outlive it.
        if (registry.walking) {
            for (auto& state : states) registry.retired.push_back(std::move(state));
        }
    }
};

}  // namespace

std::int64_t TweenState::Total() const {
    // -1 stands for endless, so callers test the sign before clamping to it. The delay counts
    // once, not per loop: 0.5 s of delay and 3 loops of 1 s give 3.5 s.
    if (loops < 0) return -1;
    return delay + duration * std::max(1, loops);
}

std::shared_ptr<TweenState> NewTweenState() {
    if (!Engine::HasCurrent()) throw std::logic_error("Tween: no engine is running");
    if (Engine::Current().IsQuitting()) {
        // Nothing runs any more: hand out a tween that is already over.
        auto dead = std::make_shared<TweenState>();
        // The setters still work on this state, but it is not in the registry, so it never plays,
        // and WaitForCompletion ends at once.
        dead->killed = true;
        return dead;
    }
    auto& registry = Registry();
    if (!registry.driver) {
        // Tweens of a previous engine died with it.
        for (auto& state : registry.active) FinishKill(*state, false);
        registry.active.clear();
        GameObject& holder = GameObject::Create("[Tweens]");
        // The driver has to outlast scene changes, because its OnDestroy drops the running tweens.
        Object::DontDestroyOnLoad(holder);
        registry.driver = Ref<TweenDriver>(holder.AddComponent<TweenDriver>());
    }
    auto state = std::make_shared<TweenState>();
    state->createdFrame = Time::frameCount();
    registry.active.push_back(state);
    return state;
}

void DetachTweenState(const std::shared_ptr<TweenState>& state) {
    // During a walk the flag alone makes the driver skip the tween; erasing would shift the
    // entries it is stepping through. The caller must hold its own pointer to the state.
    state->inSequence = true;
    auto& registry = Registry();
    if (!registry.walking) std::erase(registry.active, state);
}

}  // namespace detail

namespace {

using detail::TweenState;

// t is not clamped, so values outside 0 to 1 run past the ends: from 10 to 20, a t of 1.2 gives
// 22.
float Lerp(float a, float b, float t) { return a + (b - a) * t; }
Vector2 Lerp(Vector2 a, Vector2 b, float t) { return {Lerp(a.x, b.x, t), Lerp(a.y, b.y, t)}; }
Vector3 Lerp(Vector3 a, Vector3 b, float t) {
    return {Lerp(a.x, b.x, t), Lerp(a.y, b.y, t), Lerp(a.z, b.z, t)};
}
Color Lerp(Color a, Color b, float t) { return Color::Lerp(a, b, t); }

// At the end (t exactly 1) the end value itself, not a rounding of it.
template <class V>
Tween MakeValueTween(std::function<V()> getter, std::function<void(V)> setter, V end, float duration) {
    auto state = detail::NewTweenState();
    // Shared by the two lambdas: capture writes the start value and apply reads it.
    auto from = std::make_shared<V>();
    state->capture = [from, getter] { *from = getter(); };
    state->apply = [from, setter, end](float t) { setter(t == 1.0f ? end : Lerp(*from, end, t)); };
    state->duration = SecondsToMicros(std::max(0.0f, duration));
    // Gives this free function a way to the Tween constructor that takes a state. It adds no
    // members, so returning it as a plain Tween loses nothing.
    struct Access : Tween {
        explicit Access(std::shared_ptr<TweenState> s) : Tween(std::move(s)) {}
    };
    return Access(std::move(state));
}

}  // namespace

Tween Tween::To(std::function<float()> getter, std::function<void(float)> setter, float end, float duration) {
    return MakeValueTween<float>(std::move(getter), std::move(setter), end, duration);
}
Tween Tween::To(std::function<Vector2()> getter, std::function<void(Vector2)> setter, Vector2 end,
                float duration) {
    return MakeValueTween<Vector2>(std::move(getter), std::move(setter), end, duration);
}
Tween Tween::To(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 end,
                float duration) {
    return MakeValueTween<Vector3>(std::move(getter), std::move(setter), end, duration);
}
Tween Tween::To(std::function<Color()> getter, std::function<void(Color)> setter, Color end, float duration) {
    return MakeValueTween<Color>(std::move(getter), std::move(setter), end, duration);
}

// The shortcuts hold Refs, not raw pointers: their getters and setters never touch a
// destroyed object, whatever happens to the tween's target.
Tween Tween::Move(Transform& transform, Vector3 end, float duration) {
    Ref<GameObject> object(transform.gameObject());
    return To([object] { return object ? object->transform().position() : Vector3{}; },
              [object](Vector3 v) {
                  if (object) object->transform().SetPosition(v);
              },
              end, duration)
        .SetTarget(transform.gameObject());
}

Tween Tween::LocalMove(Transform& transform, Vector3 end, float duration) {
    Ref<GameObject> object(transform.gameObject());
    return To([object] { return object ? object->transform().localPosition() : Vector3{}; },
              [object](Vector3 v) {
                  if (object) object->transform().SetLocalPosition(v);
              },
              end, duration)
        .SetTarget(transform.gameObject());
}

Tween Tween::AnchorPos(RectTransform& rect, Vector2 end, float duration) {
    Ref<GameObject> object(rect.gameObject());
    return To(
               [object] {
                   // The RectTransform is looked up at each step, and without one the setter does
                   // nothing.
                   return object && object->rectTransform() ? object->rectTransform()->anchoredPosition()
                                                            : Vector2{};
               },
               [object](Vector2 v) {
                   if (object && object->rectTransform()) object->rectTransform()->SetAnchoredPosition(v);
               },
               end, duration)
        .SetTarget(rect.gameObject());
}

Tween Tween::Scale(Transform& transform, Vector3 end, float duration) {
    Ref<GameObject> object(transform.gameObject());
    return To([object] { return object ? object->transform().localScale() : Vector3{}; },
              [object](Vector3 v) {
                  if (object) object->transform().SetLocalScale(v);
              },
              end, duration)
        .SetTarget(transform.gameObject());
}

Tween Tween::Scale(Transform& transform, float end, float duration) {
    return Scale(transform, Vector3{end, end, end}, duration);
}

Tween Tween::LocalRotate(Transform& transform, Vector3 endEulerDegrees, float duration) {
    Ref<GameObject> object(transform.gameObject());
    // Each angle is interpolated as a plain number, not the short way round: from 350 to 10 the
    // halfway value is 180.
    return To([object] { return object ? object->transform().localEulerAngles() : Vector3{}; },
              [object](Vector3 v) {
                  if (object) object->transform().SetLocalEulerAngles(v);
              },
              endEulerDegrees, duration)
        .SetTarget(transform.gameObject());
}

Tween Tween::Fade(Graphic& graphic, float endAlpha, float duration) {
    Ref<Graphic> target(graphic);
    return To([target] { return target ? target->alpha() : 0.0f; },
              [target](float a) {
                  if (target) target->SetAlpha(a);
              },
              endAlpha, duration)
        .SetTarget(graphic);
}

Tween Tween::Fade(CanvasGroup& group, float endAlpha, float duration) {
    Ref<CanvasGroup> target(group);
    return To([target] { return target ? target->alpha() : 0.0f; },
              [target](float a) {
                  if (target) target->SetAlpha(a);
              },
              endAlpha, duration)
        .SetTarget(group);
}

Tween Tween::ColorTo(Graphic& graphic, Color end, float duration) {
    Ref<Graphic> target(graphic);
    return To([target] { return target ? target->color() : Color{}; },
              [target](Color c) {
                  if (target) target->SetColor(c);
              },
              end, duration)
        .SetTarget(graphic);
}

Tween Tween::Fill(Image& image, float endFill, float duration) {
    Ref<Image> target(image);
    return To([target] { return target ? target->fillAmount() : 0.0f; },
              [target](float f) {
                  if (target) target->SetFillAmount(f);
              },
              endFill, duration)
        .SetTarget(image);
}

// Matches the exact object given to SetTarget. Move, LocalMove, Scale, LocalRotate and AnchorPos
// record the GameObject, while Fade, ColorTo and Fill record the component, so killing by one does
// not find the other.
int Tween::Kill(const Object& target, bool complete) {
    // The copy keeps the loop valid and the states alive while callbacks start or kill tweens.
    // Tweens started by them are not in it.
    auto snapshot = detail::Registry().active;
    int killed = 0;
    for (auto& state : snapshot) {
        if (state->killed || !state->hasTarget || state->target.Get() != &target) continue;
        Tween(state).Kill(complete);
        ++killed;
    }
    return killed;
}

void Tween::KillAll() {
    auto& registry = detail::Registry();
    auto snapshot = registry.active;
    // Runs each onKill but no onComplete, and leaves the values where they are.
    for (auto& state : snapshot) detail::FinishKill(*state, true);
    // Inside a tween's callback the walk drops them when it ends.
    if (!registry.walking) registry.active.clear();
}

int Tween::ActiveCount() {
    int count = 0;
    for (auto& state : detail::Registry().active) {
        // Marked states can stay listed until a walk ends, so they are left out here. Paused
        // tweens count.
        if (!state->killed && !state->inSequence) ++count;
    }
    return count;
}

Tween& Tween::SetEase(Ease ease) {
    if (_state) _state->ease = ease;
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    if (_state) _state->delay = SecondsToMicros(std::max(0.0f, seconds));
    return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
    if (_state) {
        // Any negative count becomes -1, endless, and 0 becomes one loop.
        _state->loops = loops < 0 ? -1 : std::max(1, loops);
        _state->loopType = type;
    }
    return *this;
}

Tween& Tween::SetTarget(const Object& target) {
    if (_state) {
        // Tells a tween that has no target from one whose target was destroyed, as the Ref is
        // empty in both cases.
        _state->hasTarget = true;
        _state->target = Ref<Object>(const_cast<Object*>(&target));
    }
    return *this;
}

Tween& Tween::SetUnscaledTime(bool unscaled) {
    if (_state) _state->unscaled = unscaled;
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
    if (_state) _state->onComplete = std::move(callback);
    return *this;
}

Tween& Tween::OnKill(std::function<void()> callback) {
    if (_state) _state->onKill = std::move(callback);
    return *this;
}

void Tween::Pause() {
    // Only the driver's step heeds this: Complete still works on a paused tween, and a paused
    // member still follows its sequence.
    if (_state) _state->paused = true;
}

void Tween::Play() {
    if (_state) _state->paused = false;
}

void Tween::Complete() {
    // A member's time belongs to its sequence, so it cannot be completed alone. An endless tween
    // is refused below, as it has no end to jump to.
    if (!_state || _state->killed || _state->inSequence) return;
    std::int64_t total = _state->Total();
    if (total < 0) return;
    if (_state->TargetGone()) {
        detail::FinishKill(*_state, false);
        return;
    }
    auto keep = _state;  // callbacks may drop the last handle
    // The jump passes through the remaining time, so a sequence runs the callbacks that lie ahead
    // on its forward loops.
    detail::Seek(*keep, total);
    detail::CompleteNow(*keep);
}

void Tween::Kill(bool complete) {
    if (!_state || _state->killed) return;
    // An endless tween or a sequence member gets a plain kill even when completion is asked for:
    // its value stays put and onComplete does not run.
    if (complete && _state->Total() >= 0 && !_state->inSequence) {
        Complete();
        return;
    }
    auto keep = _state;
    // With the target destroyed, onKill is skipped too.
    detail::FinishKill(*keep, !keep->TargetGone());
}

bool Tween::IsActive() const { return _state && !_state->killed; }
bool Tween::IsPlaying() const { return IsActive() && !_state->paused; }
bool Tween::IsComplete() const { return _state && _state->complete; }
float Tween::Duration() const {
    // The length of one loop in seconds, without the delay or the repeats.
    return _state ? static_cast<float>(static_cast<double>(_state->duration) / 1e6) : 0.0f;
}

WaitWhile Tween::WaitForCompletion() const {
    // Holds the state rather than this handle, so the wait outlives it. A kill ends the wait as
    // well, so a tween stopped early does not leave the waiter stuck.
    auto state = _state;
    return WaitWhile([state] { return state && !state->killed && !state->complete; });
}

}  // namespace vxc::engine
