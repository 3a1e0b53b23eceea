/*
 * Tracks under one mutex whether a callback is running, on which thread, and whether its listener
 * was closed, so that Close can wait for the callback to finish.
 */
#include "platform/docdb/ListenerGate.h"

#include <string>

#include "engine/Log.h"

namespace vxc::platform::docdb {

bool ListenerGate::Enter() {
    std::lock_guard lock(_mutex);
    if (_closed) return false;
    _running = true;
    _runner = std::this_thread::get_id();
    return true;
}

void ListenerGate::Leave() {
    {
        std::lock_guard lock(_mutex);
        _running = false;
    }
    _idle.notify_all();
}

bool ListenerGate::Close() {
    std::unique_lock lock(_mutex);
    // Set before waiting, so Enter refuses further callbacks meanwhile.
    _closed = true;
    // From inside the callback: waiting would wait for ourselves.
    if (_running && _runner == std::this_thread::get_id()) return false;
    // wait releases the mutex, which Leave needs to clear `_running`.
    _idle.wait(lock, [this] { return !_running; });
    return true;
}

bool ListenerGate::IsClosed() const {
    std::lock_guard lock(_mutex);
    return _closed;
}

void ListenerGate::LogThrown(std::string_view owner, const char* what) {
    std::string message = "[" + std::string(owner) + "] listener callback threw";
    // `what` is null for exceptions not derived from std::exception.
    if (what) message += std::string(": ") + what;
    engine::Debug::LogError(message);
}

}  // namespace vxc::platform::docdb
