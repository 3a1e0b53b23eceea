#pragma once
// AsyncOperation: progress of a scene load or unload. `progress` rises over frames to 1;
// `isDone` turns true and `completed` is raised (once) in the same frame. Subscribing
// after it is done gets no call: read isDone.

#include <memory>

#include "engine/Event.h"

namespace vxc::engine {

class AsyncOperation {
public:
    float progress() const { return _progress; }
    bool isDone() const { return _isDone; }
    Event<AsyncOperation&> completed;

private:
    friend struct EngineState;
    float _progress = 0;
    bool _isDone = false;
};

using AsyncOperationPtr = std::shared_ptr<AsyncOperation>;

}  // namespace vxc::engine
