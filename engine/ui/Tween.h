#pragma once
// Tweens: values moved from where they are to an end value over a duration, with easing,
// a delay, loops and callbacks, driven by the engine's time every frame.
//
//   Tween::Fade(image, 0, 0.3f).SetEase(Ease::InQuad).SetDelay(1).OnComplete([] { ... });
//
// Rules:
// - A tween starts advancing in the Update phase of the frame after it was made (a hidden
//   driver object kept across scenes runs them); its delay counts from there. The start
//   value is read when the delay is over.
// - Time is the frame's game time (scaled), or real time with SetUnscaledTime(true).
// - Default ease OutQuad. Loops: SetLoops(n) plays n times (-1 = without end); Restart
//   begins each loop from the start value, Yoyo plays every second loop backwards.
// - At the end the value is exactly the end value (the start value after an even number of
//   yoyo loops), OnComplete runs, then the tween is killed (OnKill runs).
// - A tween with a target (SetTarget; the shortcuts set it to the component or object they
//   move) is killed silently, without any callback, once its target is destroyed: nothing
//   runs against a destroyed object. Kill(target) kills the target's tweens (with OnKill).
// - A tween inside a Sequence is driven by it; see Sequence.h.
// Main thread only; needs a current Engine (throws std::logic_error otherwise).

#include <functional>
#include <memory>

#include "engine/Geometry.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/ui/Color.h"
#include "engine/ui/Ease.h"

namespace vxc::engine {

class Transform;
class RectTransform;
class Graphic;
class Image;
class CanvasGroup;

namespace detail {
struct TweenState;
}

enum class LoopType { Restart, Yoyo };

class Tween {
public:
    // An empty handle: every call on it is ignored, IsActive is false.
    Tween() = default;

    static Tween To(std::function<float()> getter, std::function<void(float)> setter, float end,
                    float duration);
    static Tween To(std::function<Vector2()> getter, std::function<void(Vector2)> setter, Vector2 end,
                    float duration);
    static Tween To(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 end,
                    float duration);
    static Tween To(std::function<Color()> getter, std::function<void(Color)> setter, Color end,
                    float duration);

    // Shortcuts; each targets what it moves (a Transform stands for its object).
    static Tween Move(Transform& transform, Vector3 end, float duration);  // world position
    static Tween LocalMove(Transform& transform, Vector3 end, float duration);
    static Tween AnchorPos(RectTransform& rect, Vector2 end, float duration);
    static Tween Scale(Transform& transform, Vector3 end, float duration);  // local scale
    static Tween Scale(Transform& transform, float end, float duration);
    static Tween LocalRotate(Transform& transform, Vector3 endEulerDegrees, float duration);
    static Tween Fade(Graphic& graphic, float endAlpha, float duration);
    static Tween Fade(CanvasGroup& group, float endAlpha, float duration);
    static Tween ColorTo(Graphic& graphic, Color end, float duration);
    static Tween Fill(Image& image, float endFill, float duration);

    // Kills every tween whose target is `target`; with `complete`, each first jumps to its
    // end and completes. Returns how many were killed.
    static int Kill(const Object& target, bool complete = false);
    static void KillAll();
    // Tweens not yet killed (those inside sequences not counted).
    static int ActiveCount();

    Tween& SetEase(Ease ease);
    Tween& SetDelay(float seconds);
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    Tween& SetTarget(const Object& target);
    Tween& SetUnscaledTime(bool unscaled);
    Tween& OnComplete(std::function<void()> callback);
    Tween& OnKill(std::function<void()> callback);

    void Pause();
    void Play();
    // Jumps to the end and completes (OnComplete, then the kill). Ignored for endless loops.
    void Complete();
    // Stops it where it is; with `complete`, Complete() instead.
    void Kill(bool complete = false);

    bool IsActive() const;    // not killed
    bool IsPlaying() const;   // active and not paused
    bool IsComplete() const;  // reached its end
    // One loop's length including nothing else (seconds).
    float Duration() const;

    // For routines: `co_await tween.WaitForCompletion();` resumes once it completed or was
    // killed.
    WaitWhile WaitForCompletion() const;

protected:
    explicit Tween(std::shared_ptr<detail::TweenState> state) : _state(std::move(state)) {}
    friend class Sequence;
    std::shared_ptr<detail::TweenState> _state;
};

}  // namespace vxc::engine
