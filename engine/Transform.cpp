#include "engine/Transform.h"

#include "engine/GameObject.h"

namespace vxc::engine {

Transform* Transform::parent() const {
    GameObject* parentObject = _gameObject->parent();
    return parentObject ? &parentObject->transform() : nullptr;
}

Vector3 Transform::position() const {
    const Transform* up = parent();
    if (!up) return _localPosition;
    return up->rotation().Rotate(Vector3::Scale(up->lossyScale(), _localPosition)) + up->position();
}

void Transform::SetPosition(Vector3 world) {
    const Transform* up = parent();
    if (!up) {
        _localPosition = world;
        return;
    }
    _localPosition =
        Vector3::Divide(up->rotation().Inverse().Rotate(world - up->position()), up->lossyScale());
}

Quaternion Transform::rotation() const {
    const Transform* up = parent();
    return up ? up->rotation() * _localRotation : _localRotation;
}

void Transform::SetRotation(Quaternion world) {
    const Transform* up = parent();
    _localRotation = up ? up->rotation().Inverse() * world : world;
}

Vector3 Transform::lossyScale() const {
    const Transform* up = parent();
    return up ? Vector3::Scale(up->lossyScale(), _localScale) : _localScale;
}

}  // namespace vxc::engine
