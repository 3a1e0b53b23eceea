/*
 * Update reads touch and wheel input, then moves the view one spring step toward _targetPosition.
 * _isDragging decides who moves the list: while it is set, Update writes no position and the drag
 * has the view to itself. _currentVelocity carries the spring's speed from one frame to the next.
 */
#include "core/widgets/SmoothScroll.h"

#include <algorithm>
#include <cmath>

#include "engine/Time.h"
#include "engine/ui/Input.h"

namespace vxc {

float SmoothScroll::SmoothDamp(float current, float target, float& velocity, float smoothTime,
                               float deltaTime) {
    // Keeps the division for omega finite when the smoothing time is zero or negative.
    smoothTime = std::max(0.0001f, smoothTime);
    if (deltaTime <= 0.0f) return current;
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    // The polynomial approximates e^x, so decay is close to e^-x without a call to exp.
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * decay;
    // From 0 toward 1 at rest, with smoothing 0.1 and a frame of 0.02 s: omega is 20, x 0.4, decay
    // about 0.67, temp -0.4, so the output is about 0.062 and the velocity about 5.36.
    float output = target + (change + temp) * decay;
    // Arrived past the target: stop on it.
    if ((target - current > 0.0f) == (output > target)) {
        output = target;
        velocity = (output - target) / deltaTime;
    }
    return output;
}

float SmoothScroll::CurrentPosition() const {
    const engine::ScrollRect* view = _scrollRect.Get();
    // Without a view the target stands in for the position, so callers that copy it into the
    // target change nothing.
    return view ? view->verticalNormalizedPosition() : _targetPosition;
}

void SmoothScroll::Start() { _targetPosition = CurrentPosition(); }

void SmoothScroll::SetEnableScrolling(bool value) {
    _enableScrolling = value;
    if (value) _targetPosition = CurrentPosition();
}

void SmoothScroll::Update() {
    if (!_enableScrolling) return;
    engine::ScrollRect* view = _scrollRect.Get();
    if (view == nullptr) return;
    if (engine::Input::touchCount() > 0) {
        const engine::Touch touch = engine::Input::GetTouch(0);
        if (touch.phase == engine::TouchPhase::Began) {
            _isDragging = true;
        } else if (touch.phase == engine::TouchPhase::Ended || touch.phase == engine::TouchPhase::Canceled) {
            StartWaitForRest();
        }
    }
    if (_isDragging) return;
    const float wheel = engine::Input::GetAxis(engine::Input::MOUSE_SCROLL_WHEEL);
    // An axis value of 0.1 at speed 5 moves the target by 0.5; from 0.7 it stops at 1.
    if (wheel != 0.0f) _targetPosition = std::clamp(_targetPosition + wheel * _scrollSpeed, 0.0f, 1.0f);
    view->SetVerticalNormalizedPosition(SmoothDamp(view->verticalNormalizedPosition(), _targetPosition,
                                                   _currentVelocity, _smoothing, engine::Time::deltaTime()));
}

void SmoothScroll::OnBeginDrag(engine::PointerEventData&) { OnBeginDrag(); }

void SmoothScroll::OnEndDrag(engine::PointerEventData&) { StartWaitForRest(); }

void SmoothScroll::OnBeginDrag() { _isDragging = true; }

void SmoothScroll::OnEndDrag() { RestAtCurrentPosition(); }

void SmoothScroll::RestAtCurrentPosition() {
    _isDragging = false;
    _targetPosition = CurrentPosition();
}

void SmoothScroll::StartWaitForRest() {
    // A touch stays ended for as long as the input says so: one wait is enough.
    if (_waitForRest.IsRunning()) return;
    _waitForRest = StartCoroutine(WaitForRest());
}

engine::Routine SmoothScroll::WaitForRest() {
    // The velocity is signed, negative when the position falls, so its magnitude is compared.
    co_await engine::WaitUntil([this] { return std::abs(_currentVelocity) <= REST_VELOCITY; });
    RestAtCurrentPosition();
}

}  // namespace vxc
