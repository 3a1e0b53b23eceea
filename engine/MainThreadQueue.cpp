/*
 * Carries jobs from any thread to the main thread: Post appends under the mutex, and Drain swaps
 * the whole queue out and runs it unlocked. Because jobs run without the lock, they may post or
 * drain again. WaitForWork watches the atomic flag first and sleeps on the condition variable only
 * if that finds nothing.
 */
#include "engine/MainThreadQueue.h"

#include <algorithm>
#include <exception>
#include <string>

#include "engine/Log.h"
#include "engine/SpinWait.h"

namespace vxc::engine {
namespace {
// How long WaitForWork looks for work before it sleeps.
constexpr std::chrono::microseconds WAIT_SPIN{100};
}  // namespace

MainThreadQueue& MainThreadQueue::Instance() {
    static MainThreadQueue queue;
    return queue;
}

// Whichever thread first calls Instance counts as the main one until BindToCurrentThread is
// called.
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
        _hasWork.store(true, std::memory_order_release);
    }
    _workPosted.notify_all();
}

std::size_t MainThreadQueue::Drain() {
    // A job may drain again (waiting for a reply): each level runs its own batch.
    std::vector<std::function<void()>> batch = std::move(_spare);
    batch.clear();
    {
        std::lock_guard lock(_mutex);
        if (_queue.empty()) {
            _spare = std::move(batch);
            return 0;
        }
        // The queue gets the empty buffer in exchange, so later posts reuse its capacity.
        batch.swap(_queue);
        _hasWork.store(false, std::memory_order_relaxed);
    }
    for (auto& work : batch) {
        // Caught per job, so one that throws does not stop the rest of the batch.
        try {
            work();
        } catch (const std::exception& e) {
            Debug::LogError(std::string("[MainThreadQueue] Drain: job threw: ") + e.what());
        } catch (...) {
            Debug::LogError("[MainThreadQueue] Drain: job threw an unknown exception");
        }
    }
    const std::size_t ran = batch.size();
    batch.clear();
    // A nested Drain may have left a buffer here; the larger one is kept.
    if (batch.capacity() > _spare.capacity()) _spare = std::move(batch);
    return ran;
}

bool MainThreadQueue::WaitForWork(std::chrono::milliseconds timeout) {
    if (SpinUntilSet(_hasWork, std::min<std::chrono::steady_clock::duration>(WAIT_SPIN, timeout)))
        return true;
    std::unique_lock lock(_mutex);
    // The predicate is checked before sleeping, so work posted since the spin is not missed.
    return _workPosted.wait_for(lock, timeout, [this] { return !_queue.empty(); });
}

std::size_t MainThreadQueue::Pending() const {
    std::lock_guard lock(_mutex);
    return _queue.size();
}

}  // namespace vxc::engine
