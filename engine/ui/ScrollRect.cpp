/*
 * Turns wheel and drag movement in pixels into a normalized scroll position from 0 to 1 on each
 * axis. OnScroll and OnDrag both go through MoveBy, which divides by Extent and hands the result
 * to SetNormalizedPosition for clamping and notification. The content's transform is only read
 * here, never moved.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>

#include "engine/GameObject.h"

namespace vxc::engine {

RectTransform* ScrollRect::contentRect() const {
    auto* content = _content.Get();
    return content ? content->rectTransform() : nullptr;
}

void ScrollRect::SetNormalizedPosition(Vector2 position) {
    Vector2 clamped{std::clamp(position.x, 0.0f, 1.0f), std::clamp(position.y, 0.0f, 1.0f)};
    if (clamped == _position) return;
    _position = clamped;
    // Stored before the event, so a handler reading the position back gets the new one.
    onValueChanged.Invoke(_position);
}

Vector2 ScrollRect::Extent() const {
    RectTransform* content = contentRect();
    if (!content) return {};
    // Without a viewport, this component's own object serves as the visible area.
    GameObject* viewportObject = _viewport ? _viewport.Get() : &gameObject();
    RectTransform* viewport = viewportObject->rectTransform();
    Vector2 view = viewport ? viewport->sizeDelta() : Vector2{};
    Vector2 size = content->sizeDelta();
    return {std::max(0.0f, size.x - view.x), std::max(0.0f, size.y - view.y)};
}

void ScrollRect::MoveBy(Vector2 pixels) {
    Vector2 extent = Extent();
    Vector2 next = _position;
    // The extent test also prevents dividing by zero when the content fits. With content 500 high
    // in a view of 200, the extent is 300, so 30 pixels move y by 0.1.
    if (_horizontal && extent.x > 0) next.x += pixels.x / extent.x;
    if (_vertical && extent.y > 0) next.y += pixels.y / extent.y;
    SetNormalizedPosition(next);
}

void ScrollRect::OnScroll(PointerEventData& eventData) {
    // The wheel up shows what lies above: towards the top (y = 1).
    MoveBy(eventData.scrollDelta * _scrollSensitivity);
    eventData.used = true;
}

void ScrollRect::OnBeginDrag(PointerEventData& eventData) {
    if (eventData.button != 0) return;
    _dragging = true;
}

void ScrollRect::OnDrag(PointerEventData& eventData) {
    if (!_dragging) return;
    // The content follows the finger: dragging up shows what lies below.
    MoveBy({-eventData.delta.x, -eventData.delta.y});
}

void ScrollRect::OnEndDrag(PointerEventData& eventData) {
    // Releasing another button must not end a drag begun with button 0.
    if (eventData.button != 0) return;
    _dragging = false;
}

}  // namespace vxc::engine
