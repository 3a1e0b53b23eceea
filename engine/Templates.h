#pragma once
// Templates: registered factories of object trees (with components and designer values),
// the engine's prefabs. Instantiate runs the factory under an inactive holder, so the
// factory can add components and set their fields before any Awake; the built root is
// then moved under `parent` (or to the root of the active scene), and Awake/OnEnable run
// there when it is active in the hierarchy. Registrations belong to the current engine.

#include <functional>
#include <string>

namespace vxc::engine {

class GameObject;

class Templates {
public:
    // Builds the template's root object as a child of `holder` and returns it.
    using Factory = std::function<GameObject&(GameObject& holder)>;

    // Replaces an earlier factory of the same name.
    static void Register(const std::string& name, Factory factory);
    static bool IsRegistered(const std::string& name);
    // Null, with an error logged, when no factory has the name or the factory throws.
    static GameObject* Instantiate(const std::string& name, GameObject* parent = nullptr);
};

}  // namespace vxc::engine
