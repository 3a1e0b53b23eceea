/*
 * Gives engine objects their shared anchor, pooled memory and destruction entry points. The anchor
 * can outlive the object, so its other holders see a null target instead of a dangling pointer.
 * Destroy calls drop null and already destroyed targets here, before EngineState acts on them.
 */
#include "engine/Object.h"

#include "engine/BlockPool.h"
#include "engine/EngineState.h"

namespace vxc::engine {

Object::Object() : _anchor(std::allocate_shared<detail::Anchor>(detail::PoolAllocator<detail::Anchor>())) {
    _anchor->target = this;
}

Object::~Object() { _anchor->target = nullptr; }

void* Object::operator new(std::size_t size) { return detail::BlockPool::Allocate(size); }

void* Object::operator new(std::size_t size, std::align_val_t alignment) {
    // Over-aligned types bypass the pool, so the matching delete below must return them to the
    // global heap.
    return ::operator new(size, alignment);
}

void Object::operator delete(void* block, std::size_t size) noexcept { detail::BlockPool::Release(block, size); }

void Object::operator delete(void* block, std::size_t, std::align_val_t alignment) noexcept {
    ::operator delete(block, alignment);
}

void Object::Destroy(Object* target) {
    if (!target || target->IsDestroyed()) return;
    EngineState::Current().RequestDestroy(*target);
}

void Object::DestroyImmediate(Object* target) {
    if (!target || target->IsDestroyed()) return;
    EngineState::Current().DestroyNow(*target);
}

void Object::DontDestroyOnLoad(Object& target) {
    if (target.IsDestroyed()) return;
    GameObject* object = dynamic_cast<GameObject*>(&target);
    // Relies on a target being either a GameObject or a Component.
    if (!object) object = &static_cast<Component&>(target).gameObject();
    EngineState::Current().MoveToPersistent(*object);
}

}  // namespace vxc::engine
