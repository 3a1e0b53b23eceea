#pragma once
// Position, rotation and scale of a game object, local to its parent. The hierarchy itself
// (parent, children, sibling order) lives on GameObject; a Transform only does the geometry.
// World values compose the parents': world = parent.position + parent.rotation *
// (parent.lossyScale * local).

#include <cstddef>

#include "engine/Geometry.h"

namespace vxc::engine {

class GameObject;

class Transform {
public:
    explicit Transform(GameObject& owner) : _gameObject(&owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;
    virtual ~Transform() = default;

    // From the engine's block pool, like the object that owns it.
    static void* operator new(std::size_t size);
    static void operator delete(void* block, std::size_t size) noexcept;

    GameObject& gameObject() const { return *_gameObject; }
    // The parent object's transform, or null for a root object.
    Transform* parent() const;

    Vector3 localPosition() const { return _localPosition; }
    void SetLocalPosition(Vector3 value) { _localPosition = value; }
    Quaternion localRotation() const { return _localRotation; }
    void SetLocalRotation(Quaternion value) { _localRotation = value; }
    Vector3 localEulerAngles() const { return _localRotation.EulerAngles(); }
    void SetLocalEulerAngles(Vector3 degrees) { _localRotation = Quaternion::Euler(degrees); }
    Vector3 localScale() const { return _localScale; }
    void SetLocalScale(Vector3 value) { _localScale = value; }

    Vector3 position() const;
    void SetPosition(Vector3 world);
    Quaternion rotation() const;
    void SetRotation(Quaternion world);
    Vector3 eulerAngles() const { return rotation().EulerAngles(); }
    // World scale, the product of the scales up the hierarchy (ignores rotation skew).
    Vector3 lossyScale() const;

private:
    struct World {
        Vector3 position;
        Quaternion rotation;
        Vector3 scale;
    };
    // World position, rotation and scale together, in time linear in the depth.
    World ComputeWorld() const;

    GameObject* _gameObject;
    Vector3 _localPosition;
    Quaternion _localRotation;
    Vector3 _localScale = Vector3::One();
};

}  // namespace vxc::engine
