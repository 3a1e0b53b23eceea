#pragma once
// SmoothScroll: eases a vertical scroll view toward a target position (normalised, 0 bottom to
// 1 top), moves that target with the mouse wheel, and stays out of the way while the player
// drags. Placed on the scroll view's object, it hears the view's begin-drag and end-drag.
//
// Each frame while enabled (EnableScrolling): a first touch that just began marks a drag, one
// that ended or was cancelled starts the wait for rest; while dragging nothing else happens;
// otherwise a wheel step moves the target by axis x speed (kept within 0..1) and the position
// follows the target by a critically damped spring (smoothing time, no speed limit).
// The wait for rest (checked once per frame) ends the drag once the spring's speed is at most
// 0.1 and takes the position where the list came to rest as the new target. OnEndDrag() without
// an event ends the drag at once the same way. Re-enabling takes the current position as the
// target, so it never jumps.

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/ScrollRect.h"

namespace vxc {

class SmoothScroll : public engine::Component,
                     public engine::IBeginDragHandler,
                     public engine::IEndDragHandler {
public:
    static constexpr float DEFAULT_SCROLL_SPEED = 5.0f;
    static constexpr float DEFAULT_SMOOTHING = 0.1f;
    // Speed below which a released list counts as at rest.
    static constexpr float REST_VELOCITY = 0.1f;

    // Designer-set.
    void SetScrollRect(engine::Ref<engine::ScrollRect> scrollRect) { _scrollRect = std::move(scrollRect); }
    void SetScrollSpeed(float speed) { _scrollSpeed = speed; }
    void SetSmoothing(float seconds) { _smoothing = seconds; }

    bool EnableScrolling() const { return _enableScrolling; }
    void SetEnableScrolling(bool value);

    void OnBeginDrag(engine::PointerEventData& eventData) override;
    void OnEndDrag(engine::PointerEventData& eventData) override;
    void OnBeginDrag();
    void OnEndDrag();

    float targetPosition() const { return _targetPosition; }
    float currentVelocity() const { return _currentVelocity; }
    bool isDragging() const { return _isDragging; }

    // The critically damped spring step from current toward target over deltaTime, updating
    // velocity (no speed limit); it never overshoots the target.
    static float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime);

protected:
    void Start() override;
    void Update() override;

private:
    void StartWaitForRest();
    engine::Routine WaitForRest();
    float CurrentPosition() const;
    void RestAtCurrentPosition();

    engine::Ref<engine::ScrollRect> _scrollRect;
    float _scrollSpeed = DEFAULT_SCROLL_SPEED;
    float _smoothing = DEFAULT_SMOOTHING;
    float _targetPosition = 0.0f;
    float _currentVelocity = 0.0f;
    bool _isDragging = false;
    bool _enableScrolling = true;
    engine::RoutineHandle _waitForRest;
};

}  // namespace vxc
