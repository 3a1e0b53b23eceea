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
#include <exception>
#include <mutex>
#include <string_view>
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

    // Runs `callback` through Enter/Leave unless the listener was removed; a throwing callback
    // is logged (naming `owner`) and goes no further, so it cannot stop the delivering thread.
    template <class F>
    void Deliver(std::string_view owner, F&& callback) {
        if (!Enter()) return;
        try {
            callback();
        } catch (const std::exception& e) {
            LogThrown(owner, e.what());
        } catch (...) {
            LogThrown(owner, nullptr);
        }
        Leave();
    }

private:
    static void LogThrown(std::string_view owner, const char* what);

    mutable std::mutex _mutex;
    std::condition_variable _idle;
    bool _closed = false;
    bool _running = false;
    std::thread::id _runner;
};

}  // namespace vxc::platform::docdb
