#pragma once
// Task<T>: the coroutine type of asynchronous results.
//
// Rules (all on the main thread unless said otherwise):
// - A coroutine returning Task<T> starts at once and runs to its first suspension.
// - `co_await task` resumes the awaiting coroutine on the main thread when the task ends:
//   inline when the task ends on the main thread, through the MainThreadQueue when a
//   TaskCompletionSource is completed from a worker thread.
// - A fault (an exception leaving the coroutine) is kept and rethrown to every awaiter and
//   by Result(). A fault nobody observes is logged when the last Task handle goes.
// - A dropped Task keeps running to its end: the coroutine frame owns itself.
// - `co_await task.BoundTo(owner)` inside a Task coroutine: when the task ends after the
//   owner's lifetime token expired, the awaiting coroutine is destroyed instead of resumed,
//   so no code of a destroyed owner runs; its own task then ends as cancelled.
// - A task whose coroutine was destroyed before it ended faults with TaskCanceled.
// - Pass what a coroutine needs as parameters: a lambda coroutine's captures live in the
//   closure, which is usually gone by the time the coroutine resumes.

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "engine/Log.h"
#include "engine/MainThreadQueue.h"

namespace vxc::engine {

class TaskCanceled : public std::runtime_error {
public:
    TaskCanceled() : std::runtime_error("task cancelled") {}
};

// Anything that can expire: components hand these out as their lifetime.
using LifetimeToken = std::weak_ptr<const void>;

template <class T>
class Task;

namespace detail {

template <class T>
using StoredValue = std::conditional_t<std::is_void_v<T>, std::monostate, T>;

template <class T>
struct TaskState {
    std::optional<StoredValue<T>> value;
    std::exception_ptr error;
    bool done = false;
    bool observed = false;
    std::vector<std::function<void()>> continuations;

    void AddContinuation(std::function<void()> continuation) {
        if (done) {
            continuation();
        } else {
            continuations.push_back(std::move(continuation));
        }
    }

    void Finish() {
        done = true;
        auto pending = std::move(continuations);
        continuations.clear();
        for (auto& continuation : pending) continuation();
    }

    void Fail(std::exception_ptr e) {
        if (done) return;
        error = std::move(e);
        Finish();
    }

    template <class... Args>
    void Succeed(Args&&... args) {
        if (done) return;
        value.emplace(std::forward<Args>(args)...);
        Finish();
    }

    // Rethrows the fault, or returns the value.
    StoredValue<T>& Get() {
        observed = true;
        if (!done) throw std::logic_error("Task result read before the task ended");
        if (error) std::rethrow_exception(error);
        return *value;
    }
};

// Logs a fault that no awaiter or Result() ever saw when the last handle goes.
template <class T>
struct StateHolder {
    std::shared_ptr<TaskState<T>> state;
    static void ReportUnobserved(TaskState<T>* s) {
        if (s->done && s->error && !s->observed) {
            try {
                std::rethrow_exception(s->error);
            } catch (const TaskCanceled&) {
            } catch (const std::exception& e) {
                Debug::LogError(std::string("[Task] unobserved fault: ") + e.what());
            } catch (...) {
                Debug::LogError("[Task] unobserved fault");
            }
        }
        delete s;
    }
    static std::shared_ptr<TaskState<T>> Make() {
        return std::shared_ptr<TaskState<T>>(new TaskState<T>(), &ReportUnobserved);
    }
};

template <class T>
struct PromiseBase {
    std::shared_ptr<TaskState<T>> state = StateHolder<T>::Make();

    std::suspend_never initial_suspend() noexcept { return {}; }
    std::suspend_never final_suspend() noexcept { return {}; }
    void unhandled_exception() noexcept { state->Fail(std::current_exception()); }

    ~PromiseBase() {
        // Destroyed before it finished: its awaiters learn it was cancelled.
        if (!state->done) state->Fail(std::make_exception_ptr(TaskCanceled()));
    }
};

template <class T>
struct Promise : PromiseBase<T> {
    Task<T> get_return_object();
    template <class U>
    void return_value(U&& value) {
        this->state->Succeed(std::forward<U>(value));
    }
};

template <>
struct Promise<void> : PromiseBase<void> {
    Task<void> get_return_object();
    void return_void() { this->state->Succeed(); }
};

}  // namespace detail

template <class T>
class Task {
public:
    using promise_type = detail::Promise<T>;
    using State = detail::TaskState<T>;

    Task() = default;
    explicit Task(std::shared_ptr<State> state) : _state(std::move(state)) {}

    bool Valid() const { return _state != nullptr; }
    bool IsDone() const { return _state && _state->done; }
    bool IsFaulted() const { return IsDone() && _state->error != nullptr; }
    bool IsCanceled() const {
        if (!IsFaulted()) return false;
        try {
            std::rethrow_exception(_state->error);
        } catch (const TaskCanceled&) {
            return true;
        } catch (...) {
        }
        return false;
    }
    std::exception_ptr Error() const {
        if (_state) _state->observed = true;
        return _state ? _state->error : nullptr;
    }

    // The value of an ended task; rethrows its fault. Throws std::logic_error when it
    // has not ended.
    decltype(auto) Result() const {
        Require();
        if constexpr (std::is_void_v<T>) {
            _state->Get();
        } else {
            return static_cast<T&>(_state->Get());
        }
    }

    // Runs `callback` once the task ended (at once when it has).
    void Then(std::function<void()> callback) const {
        Require();
        _state->AddContinuation([callback = std::move(callback)] {
            try {
                callback();
            } catch (const std::exception& e) {
                Debug::LogError(std::string("[Task] Then: callback threw: ") + e.what());
            } catch (...) {
                Debug::LogError("[Task] Then: callback threw");
            }
        });
    }

    static Task FromException(std::exception_ptr error) {
        auto state = detail::StateHolder<T>::Make();
        state->Fail(std::move(error));
        return Task(std::move(state));
    }

    template <class... Args>
    static Task FromResult(Args&&... args) {
        auto state = detail::StateHolder<T>::Make();
        state->Succeed(std::forward<Args>(args)...);
        return Task(std::move(state));
    }

    struct Awaiter {
        std::shared_ptr<State> state;
        LifetimeToken owner;
        bool bound = false;

        bool await_ready() const noexcept { return state->done; }
        void await_suspend(std::coroutine_handle<> handle) {
            state->AddContinuation([handle, owner = owner, bound = bound] {
                if (bound && owner.expired()) {
                    handle.destroy();
                } else {
                    handle.resume();
                }
            });
        }
        decltype(auto) await_resume() {
            if constexpr (std::is_void_v<T>) {
                state->Get();
            } else if constexpr (std::is_copy_constructible_v<T>) {
                return T(state->Get());
            } else {
                return T(std::move(state->Get()));
            }
        }
    };

    Awaiter operator co_await() const {
        Require();
        return Awaiter{_state, {}, false};
    }

    // Await this task for `owner`: see the rules at the top of the file.
    Awaiter BoundTo(LifetimeToken owner) const {
        Require();
        return Awaiter{_state, std::move(owner), true};
    }

private:
    void Require() const {
        if (!_state) throw std::logic_error("empty Task");
    }

    std::shared_ptr<State> _state;
};

template <class T>
Task<T> detail::Promise<T>::get_return_object() {
    return Task<T>(this->state);
}

inline Task<void> detail::Promise<void>::get_return_object() { return Task<void>(this->state); }

// The producer side of a task that is not a coroutine, such as a reply from a worker
// thread. Completing from a worker posts the completion to the main thread; completing on
// the main thread ends the task at once. Only the first completion counts.
template <class T>
class TaskCompletionSource {
public:
    TaskCompletionSource() : _state(detail::StateHolder<T>::Make()) {}

    Task<T> GetTask() const { return Task<T>(_state); }

    template <class... Args>
    void SetResult(Args&&... args) {
        if constexpr (std::is_void_v<T>) {
            static_assert(sizeof...(Args) == 0);
            Deliver([state = _state] { state->Succeed(); });
        } else {
            // Held by pointer so that move-only values fit in the posted job.
            auto value = std::make_shared<detail::StoredValue<T>>(std::forward<Args>(args)...);
            Deliver([state = _state, value] { state->Succeed(std::move(*value)); });
        }
    }

    void SetException(std::exception_ptr error) {
        Deliver([state = _state, error] { state->Fail(error); });
    }

private:
    template <class F>
    void Deliver(F&& complete) {
        auto& queue = MainThreadQueue::Instance();
        if (queue.IsMainThread()) {
            complete();
        } else {
            queue.Post(std::function<void()>(std::forward<F>(complete)));
        }
    }

    std::shared_ptr<detail::TaskState<T>> _state;
};

// The same outcome without the value, for callers that await a task only for its end (a fault
// still comes through).
template <class T>
Task<void> DropResult(Task<T> task) {
    co_await task;
}
inline Task<void> DropResult(Task<void> task) { return task; }

}  // namespace vxc::engine
