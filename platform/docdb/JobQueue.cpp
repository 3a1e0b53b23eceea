/*
 * Passes jobs from calling threads to the one thread in Run, with a mutex guarding the deque and
 * the stop flag and a condition variable waking the loop.
 */
#include "platform/docdb/JobQueue.h"

namespace vxc::platform::docdb {

void JobQueue::Enqueue(Job job) {
    {
        std::lock_guard lock(_mutex);
        _jobs.push_back(std::move(job));
    }
    _wake.notify_all();
}

void JobQueue::Run() {
    while (true) {
        Job job;
        bool closing = false;
        {
            std::unique_lock lock(_mutex);
            _wake.wait(lock, [this] { return _stopping || !_jobs.empty(); });
            // Tested instead of `_stopping`, so jobs left after Stop still run, with `closing`
            // true.
            if (_jobs.empty()) return;
            closing = _stopping;
            job = std::move(_jobs.front());
            _jobs.pop_front();
        }
        // Runs unlocked, so a job may call Enqueue without deadlock.
        job(closing);
    }
}

void JobQueue::Stop() {
    {
        std::lock_guard lock(_mutex);
        _stopping = true;
    }
    _wake.notify_all();
}

DatabaseError JobQueue::Closed(std::string_view operation) const {
    return DatabaseError(DatabaseErrorCode::Unavailable,
                         "[" + _owner + "] " + std::string(operation) + ": database closed");
}

}  // namespace vxc::platform::docdb
