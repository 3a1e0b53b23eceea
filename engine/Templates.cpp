/*
 * Stores factories by name in the current engine's state and builds object trees from them.
 * Instantiate creates a temporary holder, lets the factory build under it, moves the result to its
 * real parent and removes the holder.
 */
#include "engine/Templates.h"

#include "engine/EngineState.h"

namespace vxc::engine {

void Templates::Register(const std::string& name, Factory factory) {
    EngineState::Current().templates[name] = std::move(factory);
}

bool Templates::IsRegistered(const std::string& name) {
    auto& templates = EngineState::Current().templates;
    return templates.find(name) != templates.end();
}

GameObject* Templates::Instantiate(const std::string& name, GameObject* parent) {
    auto& state = EngineState::Current();
    auto found = state.templates.find(name);
    if (found == state.templates.end()) {
        Debug::LogError("[Templates] Instantiate: no template named '" + name + "'");
        return nullptr;
    }
    // A copy, so a factory that registers its own name anew does not destroy the function while it
    // runs.
    Factory factory = found->second;
    // Built under an inactive holder: no Awake runs before the factory set its values.
    GameObject& holder = GameObject::Create("TemplateHolder", parent);
    holder.SetActive(false);
    Ref<GameObject> holderRef(holder);
    Ref<GameObject> root;
    try {
        root = Ref<GameObject>(factory(holder));
    } catch (const std::exception& e) {
        Debug::LogError("[Templates] Instantiate: the factory of '" + name + "' threw: " + e.what());
    } catch (...) {
        Debug::LogError("[Templates] Instantiate: the factory of '" + name + "' threw");
    }
    // Must come before the holder is destroyed, while the root is still its child.
    if (root) root->SetParent(parent, false);
    // Runs after a throw too, so no holder is left behind.
    if (holderRef) Object::DestroyImmediate(holderRef.Get());
    return root.Get();
}

}  // namespace vxc::engine
