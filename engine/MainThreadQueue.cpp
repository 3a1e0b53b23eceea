#include "engine/MainThreadQueue.h"

#include <exception>
#include <string>

#include "engine/Log.h"

namespace vxc::engine {

MainThreadQueue& MainThreadQueue::Instance() {
    static MainThreadQueue queue;
    return queue;
}

MainThreadQueue::MainThreadQueue() : _mainThread(std::this_thread::get_id()) {}

void MainThreadQueue::BindToCurrentThread() {
    std::lock_guard lock(_mutex);
    _mainThread = std::this_thread::get_id();
}

bool MainThreadQueue::IsMainThread() const {
    std::lock_guard lock(_mutex);
    return _mainThread == std::this_thread::get_id();
}

void MainThreadQueue::Post(std::function<void()> work) {
    {
        std::lock_guard lock(_mutex);
        _queue.push_back(std::move(work));
    }
    _workPosted.notify_all();
}

std::size_t MainThreadQueue::Drain() {
    std::deque<std::function<void()>> batch;
    {
        std::lock_guard lock(_mutex);
        batch.swap(_queue);
    }
    for (auto& work : batch) {
        try {
            work();
        } catch (const std::exception& e) {
            Debug::LogError(std::string("[MainThreadQueue] Drain: job threw: ") + e.what());
        } catch (...) {
            Debug::LogError("[MainThreadQueue] Drain: job threw an unknown exception");
        }
    }
    return batch.size();
}

bool MainThreadQueue::WaitForWork(std::chrono::milliseconds timeout) {
    std::unique_lock lock(_mutex);
    return _workPosted.wait_for(lock, timeout, [this] { return !_queue.empty(); });
}

std::size_t MainThreadQueue::Pending() const {
    std::lock_guard lock(_mutex);
    return _queue.size();
}

}  // namespace vxc::engine
