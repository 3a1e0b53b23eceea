#pragma once
// The operations of a document database backend, run one after another in call order (FIFO)
// by the backend's worker thread (which calls Run).
//
// - Each job is told whether the database is closing. After Stop the jobs still queued run
//   with `closing` true, so every task and listener waiting on one hears that the database
//   closed; then Run returns.
// - Submit makes a task of a job's result: a body that throws faults the task, and a body
//   that never ran because of the closing faults it with Unavailable.

#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "engine/Task.h"
#include "platform/docdb/DatabaseError.h"

namespace vxc::platform::docdb {

class JobQueue {
public:
    using Job = std::function<void(bool closing)>;

    // `owner` names the backend in the messages of the errors it makes.
    explicit JobQueue(std::string_view owner) : _owner(owner) {}
    JobQueue(const JobQueue&) = delete;
    JobQueue& operator=(const JobQueue&) = delete;

    void Enqueue(Job job);

    // Queues `body` (run on the worker, may throw) and returns a task of its result.
    template <class T, class Body>
    engine::Task<T> Submit(std::string_view operation, Body body) {
        engine::TaskCompletionSource<T> source;
        engine::Task<T> task = source.GetTask();
        Enqueue([this, source, operation, body = std::move(body)](bool closing) mutable {
            if (closing) {
                source.SetException(std::make_exception_ptr(Closed(operation)));
                return;
            }
            try {
                if constexpr (std::is_void_v<T>) {
                    body();
                    source.SetResult();
                } else {
                    source.SetResult(body());
                }
            } catch (...) {
                source.SetException(std::current_exception());
            }
        });
        return task;
    }

    // The worker thread's loop: runs the jobs as they come until Stop, then the rest as
    // closing.
    void Run();
    void Stop();

    // The error of an operation that cannot run because the database closed.
    DatabaseError Closed(std::string_view operation) const;

private:
    const std::string _owner;
    std::mutex _mutex;
    std::condition_variable _wake;
    std::deque<Job> _jobs;
    bool _stopping = false;
};

}  // namespace vxc::platform::docdb
