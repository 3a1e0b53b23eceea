#pragma once
// ScrollRect: a scroll view. Its state is the normalised position (x: 0 left .. 1 right,
// y: 0 bottom .. 1 top, each clamped); onValueChanged is raised with it when it changes.
// Wheel scrolling and drags move it by their distance over the scrollable extent (content
// size minus viewport size; the viewport defaults to the scroll view's own rect); an axis
// that is switched off or has nothing to scroll does not move. The content is not moved:
// the position is the state the game and tests read.

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Geometry.h"
#include "engine/RectTransform.h"
#include "engine/Ref.h"
#include "engine/ui/PointerEvents.h"

namespace vxc::engine {

class ScrollRect : public Component,
                   public IScrollHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler {
public:
    Event<Vector2> onValueChanged;

    Ref<GameObject> content() const { return _content; }
    // The content's RectTransform, or null.
    RectTransform* contentRect() const;
    void SetContent(Ref<GameObject> content) { _content = std::move(content); }
    Ref<GameObject> viewport() const { return _viewport; }
    void SetViewport(Ref<GameObject> viewport) { _viewport = std::move(viewport); }

    bool horizontal() const { return _horizontal; }
    void SetHorizontal(bool value) { _horizontal = value; }
    bool vertical() const { return _vertical; }
    void SetVertical(bool value) { _vertical = value; }
    float scrollSensitivity() const { return _scrollSensitivity; }
    void SetScrollSensitivity(float value) { _scrollSensitivity = value; }

    Vector2 normalizedPosition() const { return _position; }
    void SetNormalizedPosition(Vector2 position);
    float horizontalNormalizedPosition() const { return _position.x; }
    void SetHorizontalNormalizedPosition(float x) { SetNormalizedPosition({x, _position.y}); }
    float verticalNormalizedPosition() const { return _position.y; }
    void SetVerticalNormalizedPosition(float y) { SetNormalizedPosition({_position.x, y}); }

    bool IsDragging() const { return _dragging; }

    void OnScroll(PointerEventData& eventData) override;
    void OnBeginDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnEndDrag(PointerEventData& eventData) override;

private:
    // Scrollable extent in pixels per axis (0 when nothing to scroll).
    Vector2 Extent() const;
    void MoveBy(Vector2 pixels);

    Ref<GameObject> _content;
    Ref<GameObject> _viewport;
    bool _horizontal = true;
    bool _vertical = true;
    float _scrollSensitivity = 1.0f;
    Vector2 _position{0.0f, 1.0f};
    bool _dragging = false;
};

}  // namespace vxc::engine
