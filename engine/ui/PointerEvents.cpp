/*
 * Routes a pointer event from the object under the pointer to the components that handle it. Send
 * checks once that the target can receive events, then picks the handler interface and method for
 * the event type. Deliver does the walk up the parents, stopping at the first object with a live
 * handler. Handlers share one PointerEventData by reference, so changes made by one are seen by
 * the next and by the caller.
 */
#include "engine/ui/PointerEvents.h"

#include <vector>

#include "engine/GameObject.h"
#include "engine/ui/CanvasGroup.h"

namespace vxc::engine {
namespace {

// `Handler` selects the interface to look for and `call` invokes its method, so one walk serves
// all event types.
template <class Handler, class Call>
bool Deliver(GameObject& target, Call call) {
    for (GameObject* node = &target; node; node = node->parent()) {
        // Handlers are gathered before any is called, because a call may add or remove components
        // and upset the index loop. Holding Ref rather than raw pointers lets destroyed ones be
        // noticed.
        std::vector<Ref<Component>> handlers;
        for (int i = 0; i < node->componentCount(); ++i) {
            Component& component = node->GetComponentAt(i);
            // The handler interfaces do not derive from Component, so this is a cross-cast that
            // succeeds only if the concrete class implements both.
            if (component.IsActiveAndEnabled() && dynamic_cast<Handler*>(&component))
                handlers.emplace_back(component);
        }
        if (handlers.empty()) continue;
        for (auto& ref : handlers) {
            // A handler may have switched off or destroyed the next one.
            Component* component = ref.Get();
            if (component && component->IsActiveAndEnabled()) call(*dynamic_cast<Handler*>(component));
        }
        // True even if the first handler disabled all the others. The `used` flag is not consulted
        // here, so setting it does not stop delivery to the rest.
        return true;
    }
    return false;
}

}  // namespace

std::string_view ToString(PointerEventType type) {
    switch (type) {
        case PointerEventType::Enter:
            return "Enter";
        case PointerEventType::Exit:
            return "Exit";
        case PointerEventType::Down:
            return "Down";
        case PointerEventType::Up:
            return "Up";
        case PointerEventType::Click:
            return "Click";
        case PointerEventType::BeginDrag:
            return "BeginDrag";
        case PointerEventType::Drag:
            return "Drag";
        case PointerEventType::EndDrag:
            return "EndDrag";
        case PointerEventType::Scroll:
            return "Scroll";
    }
    return "Unknown";
}

bool PointerEvents::CanReceive(const GameObject& target) {
    return target.activeInHierarchy() && !target.IsDestroyRequested() && CanvasGroup::AllowsRaycasts(target);
}

bool PointerEvents::Send(GameObject& target, PointerEventType type, PointerEventData& data) {
    // Only the target is tested; the ancestors visited by Deliver are not passed through
    // CanReceive again.
    if (!CanReceive(target)) return false;
    switch (type) {
        case PointerEventType::Enter:
            return Deliver<IPointerEnterHandler>(target, [&](auto& h) { h.OnPointerEnter(data); });
        case PointerEventType::Exit:
            return Deliver<IPointerExitHandler>(target, [&](auto& h) { h.OnPointerExit(data); });
        case PointerEventType::Down:
            return Deliver<IPointerDownHandler>(target, [&](auto& h) { h.OnPointerDown(data); });
        case PointerEventType::Up:
            return Deliver<IPointerUpHandler>(target, [&](auto& h) { h.OnPointerUp(data); });
        case PointerEventType::Click:
            return Deliver<IPointerClickHandler>(target, [&](auto& h) { h.OnPointerClick(data); });
        case PointerEventType::BeginDrag:
            // Set before delivery so handlers see it, and it stays set for the caller even when no
            // handler is found.
            data.dragging = true;
            return Deliver<IBeginDragHandler>(target, [&](auto& h) { h.OnBeginDrag(data); });
        case PointerEventType::Drag:
            data.dragging = true;
            return Deliver<IDragHandler>(target, [&](auto& h) { h.OnDrag(data); });
        case PointerEventType::EndDrag:
            // Cleared before delivery, so OnEndDrag handlers already see the drag as over.
            data.dragging = false;
            return Deliver<IEndDragHandler>(target, [&](auto& h) { h.OnEndDrag(data); });
        case PointerEventType::Scroll:
            return Deliver<IScrollHandler>(target, [&](auto& h) { h.OnScroll(data); });
    }
    return false;
}

}  // namespace vxc::engine
