#pragma once
// The switch between a listener's delivering thread and whoever removes the listener.
// Backends pass every callback through Enter/Leave and hand Close to the registration.
//
// - Close marks the listener removed; once Close returns no callback starts and none is
//   running, except when Close is called from inside the callback itself (that callback
//   runs on to its end; nothing follows it).
// - Close waits only for a callback that is already running; it holds no lock while
//   waiting, so the delivering thread may post, take other locks or call the database.
//   A callback must not block on the thread that removes it (it would wait for itself).
// - Safe from any thread, any number of times.

#include <condition_variable>
#include <mutex>
#include <thread>

namespace vxc::platform::docdb {

class ListenerGate {
public:
    // Delivering thread: true when the callback may run; then call Leave after it.
    bool Enter();
    void Leave();

    // True when no callback of this listener runs any more; false only when called from
    // inside the callback.
    bool Close();
    bool IsClosed() const;

private:
    mutable std::mutex _mutex;
    std::condition_variable _idle;
    bool _closed = false;
    bool _running = false;
    std::thread::id _runner;
};

}  // namespace vxc::platform::docdb
