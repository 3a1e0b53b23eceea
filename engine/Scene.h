#pragma once
// Scene: a handle to a loaded (or once loaded) scene. Copies refer to the same scene; a
// default-constructed one is invalid. Scenes are made and unloaded by SceneManager.

#include <memory>
#include <string>
#include <vector>

#include "engine/ChildList.h"

namespace vxc::engine {

class GameObject;

namespace detail {
struct SceneData {
    SceneData(std::string sceneName, int sceneHandle, bool persistent);
    ~SceneData();
    std::string name;
    int handle;
    bool persistent;  // the keep-across-scenes pseudo-scene
    bool loaded = true;
    bool unloading = false;
    ChildList roots;
};
}  // namespace detail

class Scene {
public:
    Scene() = default;
    explicit Scene(std::shared_ptr<detail::SceneData> data) : _data(std::move(data)) {}

    bool IsValid() const { return _data != nullptr; }
    // Empty for an invalid scene.
    std::string name() const { return _data ? _data->name : std::string(); }
    bool isLoaded() const { return _data && _data->loaded; }
    int handle() const { return _data ? _data->handle : 0; }
    int rootCount() const { return _data ? static_cast<int>(_data->roots.Size()) : 0; }
    // The root objects in order, for immediate use.
    std::vector<GameObject*> GetRootGameObjects() const;

    bool operator==(const Scene& other) const { return _data == other._data; }

private:
    friend struct EngineState;
    friend class SceneManager;
    std::shared_ptr<detail::SceneData> _data;
};

}  // namespace vxc::engine
