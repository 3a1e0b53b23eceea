#pragma once
// The one hand-off from worker threads to the main thread, and the engine's only lock.
// Workers Post work; the engine loop Drains it once per frame on the main thread.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace vxc::engine {

class MainThreadQueue {
public:
    static MainThreadQueue& Instance();

    // Makes the calling thread the main thread (the engine does this when it starts).
    void BindToCurrentThread();
    bool IsMainThread() const;

    // Any thread. The work runs on the main thread at the next Drain.
    void Post(std::function<void()> work);

    // Main thread. Runs the work queued before the call; work posted while it runs waits
    // for the next Drain, so a job that re-posts itself cannot starve the frame.
    // Returns the number of jobs run.
    std::size_t Drain();

    // Main thread. Blocks until work is queued or the timeout passes; true when work is
    // queued. Used to wait for a worker's reply without sleeping a fixed time. It looks for
    // a few microseconds before it sleeps: a reply that is about to come would otherwise
    // wait for the thread to be woken as well.
    bool WaitForWork(std::chrono::milliseconds timeout);

    std::size_t Pending() const;

private:
    MainThreadQueue();

    mutable std::mutex _mutex;
    std::condition_variable _workPosted;
    std::vector<std::function<void()>> _queue;
    std::atomic<bool> _hasWork{false};  // !_queue.empty(), changed under _mutex
    // Main thread: the buffer the last Drain ran, kept for the next one, so that a frame
    // with nothing queued allocates nothing and one with work reuses the memory.
    std::vector<std::function<void()>> _spare;
    std::thread::id _mainThread;
};

}  // namespace vxc::engine
