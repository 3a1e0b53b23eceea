/*
 * Relays database snapshots to callbacks on the main thread. ListenDocument and ListenCollection
 * wrap the caller's callback with HandOff, whose queued tasks share one flag with the returned
 * listener. Remove clears that flag and then drops the registration; the destructor and move
 * assignment both go through it.
 */
#include "platform/docdb/MainThreadListener.h"

#include <functional>
#include <optional>
#include <utility>

#include "engine/MainThreadQueue.h"

namespace vxc::platform::docdb {
namespace {

// A callback for the database's thread that queues `callback` for the main thread.
template <class Snapshot>
std::function<void(const Snapshot&, const std::optional<DatabaseError>&)> HandOff(
    std::shared_ptr<bool> alive,
    std::function<void(const Snapshot&, const std::optional<DatabaseError>&)> callback) {
    // Shared so that queuing a snapshot copies a pointer, not the callback and its captures.
    auto shared = std::make_shared<std::function<void(const Snapshot&, const std::optional<DatabaseError>&)>>(
        std::move(callback));
    return [alive = std::move(alive), shared](const Snapshot& snapshot,
                                              const std::optional<DatabaseError>& error) {
        // Snapshot and error are captured by value, because the referenced objects may be gone by
        // the time the task runs.
        engine::MainThreadQueue::Instance().Post([alive, shared, snapshot, error] {
            if (*alive) (*shared)(snapshot, error);
        });
    };
}

}  // namespace

MainThreadListener::~MainThreadListener() { Remove(); }

MainThreadListener& MainThreadListener::operator=(MainThreadListener&& other) noexcept {
    if (this != &other) {
        // Must come before _alive is overwritten: afterwards the old flag is out of reach and
        // snapshots already queued for the old callback would still run.
        Remove();
        _alive = std::move(other._alive);
        _registration = std::move(other._registration);
    }
    return *this;
}

MainThreadListener MainThreadListener::ListenDocument(DocumentDatabase& database, std::string path,
                                                      DocumentCallback callback) {
    MainThreadListener listener;
    listener._alive = std::make_shared<bool>(true);
    listener._registration = database.ListenDocument(
        std::move(path), HandOff<DocumentSnapshot>(listener._alive, std::move(callback)));
    return listener;
}

MainThreadListener MainThreadListener::ListenCollection(DocumentDatabase& database, std::string path,
                                                        CollectionCallback callback) {
    MainThreadListener listener;
    listener._alive = std::make_shared<bool>(true);
    listener._registration = database.ListenCollection(
        std::move(path), HandOff<CollectionSnapshot>(listener._alive, std::move(callback)));
    return listener;
}

void MainThreadListener::Remove() {
    // Null in a default-constructed or moved-from listener, which has no flag to clear.
    if (_alive) *_alive = false;
    _registration.Remove();
}

}  // namespace vxc::platform::docdb
