#pragma once
// GameObject: a named node of a scene's hierarchy that owns its components and children.
//
// - Create(name, parent, rect) makes an object under `parent`, or a root object of the
//   active scene (of the scene being built, inside a scene builder). `rect` gives it a
//   RectTransform instead of a Transform. New objects are active. A destroyed parent throws
//   std::logic_error.
// - activeInHierarchy = activeSelf of the object and of every ancestor. Changing it
//   (SetActive, SetParent) runs Awake/OnEnable or OnDisable on the components below, in
//   hierarchy order (an object's components in the order added, then its children).
// - Lookups return raw pointers for immediate use; keep a Ref<T> across frames. Components
//   whose destruction was requested stay visible until it runs.
// - Objects and components are only destroyed through Object::Destroy/DestroyImmediate
//   (or their scene unloading, or quit); see Object.h.

#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/ChildList.h"
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/RectTransform.h"
#include "engine/Ref.h"
#include "engine/Scene.h"
#include "engine/Transform.h"

namespace vxc::engine {

class GameObject final : public Object {
public:
    static GameObject& Create(std::string name, GameObject* parent = nullptr, bool rect = false);
    ~GameObject() override;

    const std::string& name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }

    bool activeSelf() const { return _activeSelf; }
    bool activeInHierarchy() const { return _activeInHierarchy; }
    void SetActive(bool active);

    // Hierarchy. SetParent(null) makes it a root of the scene it is in; a parent in
    // another scene moves the subtree to that scene. A parent that is the object itself or
    // one of its descendants is refused with an error. The object becomes the last child.
    GameObject* parent() const { return _parent; }
    void SetParent(GameObject* parent, bool worldPositionStays = true);
    int childCount() const { return static_cast<int>(_children.Size()); }
    // Throws std::out_of_range for a bad index.
    GameObject& GetChild(int index) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    // The first direct child with the name (inactive ones included), or null.
    GameObject* FindChild(std::string_view name) const;
    // Walks a path of child names below this object, "A/B/C"; null when a step is missing
    // or the path is empty or has an empty step.
    GameObject* FindByPath(std::string_view path) const;

    Scene scene() const;
    Transform& transform() const { return *_transform; }
    // Null unless created with rect = true.
    RectTransform* rectTransform() const {
        return _rect ? static_cast<RectTransform*>(_transform.get()) : nullptr;
    }

    template <class T, class... Args>
    T& AddComponent(Args&&... args);

    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    // Self first, then descendants depth-first; without includeInactive only objects active
    // in the hierarchy are searched.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    // Self first, then the nearest ancestors; the same activity rule.
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const;

    int componentCount() const { return static_cast<int>(_components.size()); }
    Component& GetComponentAt(int index) const { return *_components.at(static_cast<std::size_t>(index)); }

    // The first component of type T that is active and enabled, over the loaded scenes
    // in load order, then the keep-across-scenes objects; null when none.
    template <class T>
    static T* FindFirstObjectByType();

private:
    friend struct EngineState;
    friend class Component;
    friend class detail::ChildList;

    GameObject(std::string name, bool rect);
    // `updateHooks`: Component::UpdateHooks of the component's type.
    void Attach(std::unique_ptr<Component> component, std::uint8_t updateHooks);
    template <class T>
    void CollectInChildren(bool includeInactive, std::vector<T*>& out, bool firstOnly) const;
    // Visits the root objects of the loaded scenes, then the persistent ones; stops when
    // `visit` returns true.
    static void VisitLoadedRoots(const std::function<bool(GameObject&)>& visit);

    std::string _name;
    bool _rect;
    bool _activeSelf = true;
    bool _activeInHierarchy = false;
    GameObject* _parent = nullptr;
    std::shared_ptr<detail::SceneData> _scene;  // set on root objects only
    std::unique_ptr<Transform> _transform;
    std::vector<std::unique_ptr<Component>, detail::PoolAllocator<std::unique_ptr<Component>>> _components;
    detail::ChildList _children;
    std::size_t _slot = 0;  // place in the parent's (or scene's) list; see ChildList
};

namespace detail {
// The object a component under construction belongs to (set by AddComponent).
GameObject*& ConstructingOwner();
}  // namespace detail

template <class T, class... Args>
T& GameObject::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "AddComponent needs a Component type");
    if (IsDestroyed()) throw std::logic_error("AddComponent on a destroyed object");
    auto& owner = detail::ConstructingOwner();
    GameObject* previous = std::exchange(owner, this);
    std::unique_ptr<T> component;
    try {
        component = std::make_unique<T>(std::forward<Args>(args)...);
    } catch (...) {
        owner = previous;
        throw;
    }
    owner = previous;
    T& result = *component;
    Attach(std::move(component), Component::UpdateHooks<T>());
    return result;
}

template <class T>
T* GameObject::GetComponent() const {
    for (auto& component : _components) {
        if (auto* match = dynamic_cast<T*>(component.get())) return match;
    }
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> result;
    for (auto& component : _components) {
        if (auto* match = dynamic_cast<T*>(component.get())) result.push_back(match);
    }
    return result;
}

template <class T>
void GameObject::CollectInChildren(bool includeInactive, std::vector<T*>& out, bool firstOnly) const {
    if (!includeInactive && !_activeInHierarchy) return;
    for (auto& component : _components) {
        if (auto* match = dynamic_cast<T*>(component.get())) {
            out.push_back(match);
            if (firstOnly) return;
        }
    }
    for (auto& child : _children.Items()) {
        child->CollectInChildren(includeInactive, out, firstOnly);
        if (firstOnly && !out.empty()) return;
    }
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    std::vector<T*> found;
    CollectInChildren(includeInactive, found, true);
    return found.empty() ? nullptr : found.front();
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> found;
    CollectInChildren(includeInactive, found, false);
    return found;
}

template <class T>
T* GameObject::GetComponentInParent(bool includeInactive) const {
    for (const GameObject* object = this; object; object = object->_parent) {
        if (!includeInactive && !object->_activeInHierarchy) continue;
        if (auto* match = object->GetComponent<T>()) return match;
    }
    return nullptr;
}

template <class T>
T* GameObject::FindFirstObjectByType() {
    T* found = nullptr;
    VisitLoadedRoots([&found](GameObject& root) {
        std::vector<T*> candidates;
        root.CollectInChildren(false, candidates, false);
        for (T* candidate : candidates) {
            if (candidate->IsActiveAndEnabled()) {
                found = candidate;
                return true;
            }
        }
        return false;
    });
    return found;
}

template <class T>
T* Component::GetComponent() const {
    return gameObject().template GetComponent<T>();
}

}  // namespace vxc::engine
