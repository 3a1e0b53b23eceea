/*
 * Implements a hierarchy node whose creation, activation and reparenting pass through the current
 * EngineState, while sibling order and lookups work straight on the child lists. A node sits in
 * its parent's list or, as a root, in its scene's list, so code dealing with order picks the list
 * first. Only roots hold the scene pointer, so finding the scene means climbing to the top.
 */
#include "engine/GameObject.h"

#include <algorithm>

#include "engine/EngineState.h"

namespace vxc::engine {

GameObject& GameObject::Create(std::string name, GameObject* parent, bool rect) {
    return EngineState::Current().CreateObject(std::move(name), parent, rect);
}

GameObject::GameObject(std::string name, bool rect)
    : _name(std::move(name)),
      _rect(rect),
      _transform(rect ? std::make_unique<RectTransform>(*this) : std::make_unique<Transform>(*this)) {}

GameObject::~GameObject() {
    // Children first, then components, so nothing below outlives what it hangs on.
    _children.Clear();
    // The transform is a member, so it goes only after this body and is still there while children
    // and components are torn down.
    _components.clear();
}

void GameObject::SetActive(bool active) {
    if (_activeSelf == active) return;
    _activeSelf = active;
    // A destroyed object keeps the new flag, but its activation is not refreshed.
    if (IsDestroyed()) return;
    EngineState::Current().RefreshActivation(*this);
}

void GameObject::SetParent(GameObject* parent, bool worldPositionStays) {
    EngineState::Current().SetParent(*this, parent, worldPositionStays);
}

GameObject& GameObject::GetChild(int index) const {
    if (index < 0 || index >= childCount()) {
        throw std::out_of_range("GameObject::GetChild: no child " + std::to_string(index) + " under '" +
                                _name + "'");
    }
    return _children.At(static_cast<std::size_t>(index));
}

int GameObject::GetSiblingIndex() const {
    const detail::ChildList* list = _parent ? &_parent->_children : _scene ? &_scene->roots : nullptr;
    if (!list) return 0;
    return static_cast<int>(list->IndexOf(*this));
}

void GameObject::SetSiblingIndex(int index) {
    detail::ChildList* list = _parent ? &_parent->_children : _scene ? &_scene->roots : nullptr;
    if (!list || list->Empty()) return;
    // The empty check above keeps the upper bound from being -1, which std::clamp does not allow.
    // With 3 siblings, index 7 becomes 2 and -1 becomes 0.
    int target = std::clamp(index, 0, static_cast<int>(list->Size()) - 1);
    list->Move(*this, static_cast<std::size_t>(target));
}

void GameObject::SetAsLastSibling() { SetSiblingIndex(1 << 30); }

GameObject* GameObject::FindChild(std::string_view name) const {
    for (auto& child : _children.Items()) {
        if (child->_name == name) return child.get();
    }
    return nullptr;
}

GameObject* GameObject::FindByPath(std::string_view path) const {
    if (path.empty()) return nullptr;
    const GameObject* current = this;
    while (true) {
        std::size_t slash = path.find('/');
        std::string_view step = path.substr(0, slash);
        if (step.empty()) return nullptr;
        // Takes the first child of that name and does not backtrack: with two children "A", only
        // the first is searched for "B".
        current = current->FindChild(step);
        if (!current) return nullptr;
        if (slash == std::string_view::npos) return const_cast<GameObject*>(current);
        path.remove_prefix(slash + 1);
        if (path.empty()) return nullptr;
    }
}

Scene GameObject::scene() const {
    const GameObject* root = this;
    while (root->_parent) root = root->_parent;
    return Scene(root->_scene);
}

void GameObject::Attach(std::unique_ptr<Component> component, std::uint8_t updateHooks) {
    // Taken before the move empties the pointer; the component keeps its heap address when the
    // vector grows.
    Component& added = *component;
    _components.push_back(std::move(component));
    auto& state = EngineState::Current();
    state.RegisterComponent(added, updateHooks);
    state.SyncComponent(added);
}

void GameObject::VisitLoadedRoots(const std::function<bool(GameObject&)>& visit) {
    auto& state = EngineState::Current();
    auto scenes = state.scenes;
    // Appended to a local copy, so the engine's own scene list stays unchanged and persistent
    // roots come last.
    if (state.persistent) scenes.push_back(state.persistent);
    for (auto& scene : scenes) {
        for (std::size_t i = 0; i < scene->roots.Size(); ++i) {
            if (visit(scene->roots.At(i))) return;
        }
    }
}

}  // namespace vxc::engine
