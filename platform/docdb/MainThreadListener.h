#pragma once
// A listener whose callback runs on the main thread.
//
// The database delivers snapshots on its own thread; this posts each one to the main-thread
// queue, where the callback runs at the next Drain (the engine drains once per frame).
// Snapshots keep their order. Remove (or destruction) stops it for good: no callback runs
// afterwards, not even for a snapshot that was already queued, because each queued one
// checks a flag that only the main thread sets.
//
// Main thread only: create, Remove and destroy it there.

#include <memory>
#include <string>

#include "platform/docdb/DocumentDatabase.h"
#include "platform/docdb/ListenerRegistration.h"

namespace vxc::platform::docdb {

class MainThreadListener {
public:
    MainThreadListener() = default;
    ~MainThreadListener();
    MainThreadListener(MainThreadListener&& other) noexcept = default;
    MainThreadListener& operator=(MainThreadListener&& other) noexcept;
    MainThreadListener(const MainThreadListener&) = delete;
    MainThreadListener& operator=(const MainThreadListener&) = delete;

    [[nodiscard]] static MainThreadListener ListenDocument(DocumentDatabase& database, std::string path,
                                                           DocumentCallback callback);
    [[nodiscard]] static MainThreadListener ListenCollection(DocumentDatabase& database, std::string path,
                                                             CollectionCallback callback);

    void Remove();
    bool IsActive() const { return _alive && *_alive; }

private:
    // Set and read on the main thread only; the database's thread merely carries it along.
    std::shared_ptr<bool> _alive;
    ListenerRegistration _registration;
};

}  // namespace vxc::platform::docdb
