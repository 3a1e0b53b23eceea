/*
 * Converts between local and world geometry. Only local values are stored, so a moved parent needs
 * no update of its children: world values are computed up the parent chain at each read, and the
 * setters convert back to local ones.
 */
#include "engine/Transform.h"

#include "engine/BlockPool.h"
#include "engine/GameObject.h"

namespace vxc::engine {

// The operator new below receives only a size, so the build stops if RectTransform ever needs a
// stricter alignment than the default.
static_assert(alignof(RectTransform) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__);

void* Transform::operator new(std::size_t size) { return detail::BlockPool::Allocate(size); }

// The virtual destructor makes size that of the real type, even when deleting through a Transform
// pointer.
void Transform::operator delete(void* block, std::size_t size) noexcept {
    detail::BlockPool::Release(block, size);
}

Transform* Transform::parent() const {
    GameObject* parentObject = _gameObject->parent();
    return parentObject ? &parentObject->transform() : nullptr;
}

// One walk up the chain and one pass down it: each level composes its parent's world values
// with its own local ones, in the same arithmetic as level-by-level recursion would.
Transform::World Transform::ComputeWorld() const {
    const Transform* up = parent();
    if (!up) return {_localPosition, _localRotation, _localScale};
    World above = up->ComputeWorld();
    // With an unrotated parent at x = 10 and scale 2, local x = 3 gives 2 * 3 + 10 = 16.
    return {above.rotation.Rotate(Vector3::Scale(above.scale, _localPosition)) + above.position,
            above.rotation * _localRotation, Vector3::Scale(above.scale, _localScale)};
}

Vector3 Transform::position() const { return ComputeWorld().position; }

void Transform::SetPosition(Vector3 world) {
    const Transform* up = parent();
    if (!up) {
        _localPosition = world;
        return;
    }
    World above = up->ComputeWorld();
    // Undoes ComputeWorld's steps in reverse order: offset, rotation, then scale. In the example
    // there, (16 - 10) / 2 = 3.
    _localPosition = Vector3::Divide(above.rotation.Inverse().Rotate(world - above.position), above.scale);
}

Quaternion Transform::rotation() const { return ComputeWorld().rotation; }

void Transform::SetRotation(Quaternion world) {
    const Transform* up = parent();
    _localRotation = up ? up->ComputeWorld().rotation.Inverse() * world : world;
}

Vector3 Transform::lossyScale() const { return ComputeWorld().scale; }

}  // namespace vxc::engine
