#pragma once
// Pointer events a component can receive by implementing the matching handler interface:
// enter/exit, down/up, click, begin-drag/drag/end-drag and wheel scroll. They are delivered
// by PointerEvents::Send (tests reach it through UI::Send, UI::Drag, UI::Scroll).

#include <string_view>

#include "engine/Geometry.h"

namespace vxc::engine {

class GameObject;

enum class PointerEventType { Enter, Exit, Down, Up, Click, BeginDrag, Drag, EndDrag, Scroll };

// Name of the event kind as dumps and logs show it ("Click", "BeginDrag", ...).
std::string_view ToString(PointerEventType type);

struct PointerEventData {
    Vector2 position;     // screen position
    Vector2 delta;        // movement since the last drag event
    Vector2 scrollDelta;  // wheel movement; positive y scrolls up
    int button = 0;       // 0 left, 1 right, 2 middle
    bool dragging = false;
    bool used = false;  // a handler may mark the event as handled
};

class IPointerEnterHandler {
public:
    virtual ~IPointerEnterHandler() = default;
    virtual void OnPointerEnter(PointerEventData& eventData) = 0;
};
class IPointerExitHandler {
public:
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(PointerEventData& eventData) = 0;
};
class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& eventData) = 0;
};
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& eventData) = 0;
};
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& eventData) = 0;
};
class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& eventData) = 0;
};
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& eventData) = 0;
};
class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& eventData) = 0;
};
class IScrollHandler {
public:
    virtual ~IScrollHandler() = default;
    virtual void OnScroll(PointerEventData& eventData) = 0;
};

class PointerEvents {
public:
    // Delivers the event as a pointer over `target` would: to the handlers of the nearest
    // object, `target` first, then its ancestors, that has an active and enabled component
    // implementing the handler; every such component of that object gets it, in the order
    // the components were added. Nothing is delivered when `target` is not active in the
    // hierarchy or a CanvasGroup above it (itself included) does not block raycasts. True
    // when some handler got it (whether it acted is up to the handler: see `used`).
    static bool Send(GameObject& target, PointerEventType type, PointerEventData& eventData);

    // Whether pointer events can reach `target` (active, not under a non-blocking group).
    static bool CanReceive(const GameObject& target);
};

}  // namespace vxc::engine
