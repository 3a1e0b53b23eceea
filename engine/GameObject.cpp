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
    _children.clear();
    _components.clear();
}

void GameObject::SetActive(bool active) {
    if (_activeSelf == active) return;
    _activeSelf = active;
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
    return *_children[static_cast<std::size_t>(index)];
}

namespace {
std::vector<std::unique_ptr<GameObject>>* Siblings(const GameObject& object,
                                                   const std::shared_ptr<detail::SceneData>& scene) {
    if (object.parent()) return nullptr;
    return scene ? &scene->roots : nullptr;
}
}  // namespace

int GameObject::GetSiblingIndex() const {
    const auto* list = _parent ? &_parent->_children : Siblings(*this, _scene);
    if (!list) return 0;
    for (std::size_t i = 0; i < list->size(); ++i) {
        if ((*list)[i].get() == this) return static_cast<int>(i);
    }
    return 0;
}

void GameObject::SetSiblingIndex(int index) {
    auto* list = _parent ? &_parent->_children : Siblings(*this, _scene);
    if (!list || list->empty()) return;
    int current = GetSiblingIndex();
    int target = std::clamp(index, 0, static_cast<int>(list->size()) - 1);
    if (current == target) return;
    std::unique_ptr<GameObject> self = std::move((*list)[static_cast<std::size_t>(current)]);
    list->erase(list->begin() + current);
    list->insert(list->begin() + target, std::move(self));
}

void GameObject::SetAsLastSibling() { SetSiblingIndex(1 << 30); }

GameObject* GameObject::FindChild(std::string_view name) const {
    for (auto& child : _children) {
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

void GameObject::Attach(std::unique_ptr<Component> component) {
    Component& added = *component;
    _components.push_back(std::move(component));
    auto& state = EngineState::Current();
    state.RegisterComponent(added);
    state.SyncComponent(added);
}

void GameObject::VisitLoadedRoots(const std::function<bool(GameObject&)>& visit) {
    auto& state = EngineState::Current();
    auto scenes = state.scenes;
    if (state.persistent) scenes.push_back(state.persistent);
    for (auto& scene : scenes) {
        for (std::size_t i = 0; i < scene->roots.size(); ++i) {
            if (visit(*scene->roots[i])) return;
        }
    }
}

}  // namespace vxc::engine
