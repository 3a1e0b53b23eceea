/*
 * Sets up a scene's data and lists its root objects as a new vector of non-owning pointers, which
 * does not follow later changes to the roots.
 */
#include "engine/Scene.h"

#include "engine/GameObject.h"

namespace vxc::engine {

detail::SceneData::SceneData(std::string sceneName, int sceneHandle, bool isPersistent)
    : name(std::move(sceneName)), handle(sceneHandle), persistent(isPersistent) {}

detail::SceneData::~SceneData() = default;

std::vector<GameObject*> Scene::GetRootGameObjects() const {
    std::vector<GameObject*> result;
    if (!_data) return result;
    for (auto& root : _data->roots.Items()) result.push_back(root.get());
    return result;
}

}  // namespace vxc::engine
