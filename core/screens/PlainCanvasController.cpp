/*
 * Registers the factory of a canvas without screens: a root with the controller and a child object
 * that the controller gets as its spawn transform.
 */
#include "core/screens/PlainCanvasController.h"

#include "engine/GameObject.h"
#include "engine/Templates.h"

namespace vxc {

void PlainCanvasController::RegisterTemplate() {
    engine::Templates::Register(TEMPLATE_NAME, [](engine::GameObject& holder) -> engine::GameObject& {
        auto& root = engine::GameObject::Create("Canvas", &holder, true);
        auto& controller = root.AddComponent<PlainCanvasController>();
        controller.SetSpawnTransform(&engine::GameObject::Create("Spawn", &root, true));
        return root;
    });
}

}  // namespace vxc
