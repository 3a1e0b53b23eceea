#include "engine/Object.h"

#include "engine/EngineState.h"

namespace vxc::engine {

Object::Object() : _anchor(std::make_shared<detail::Anchor>()) { _anchor->target = this; }

Object::~Object() { _anchor->target = nullptr; }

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
    if (!object) object = &static_cast<Component&>(target).gameObject();
    EngineState::Current().MoveToPersistent(*object);
}

}  // namespace vxc::engine
