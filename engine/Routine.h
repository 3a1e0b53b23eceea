#pragma once
// Routine: the coroutine type of frame-driven behaviour, run on a host component.
//
//   Routine Blink(Ref<Image> image) {
//       while (true) { image->SetEnabled(!image->IsEnabled()); co_await WaitForSeconds(0.5); }
//   }
//   auto handle = host.StartCoroutine(Blink(image));
//
// Rules:
// - `StartCoroutine` runs the routine at once up to its first wait; it refuses (logs a
//   warning, returns an empty handle) when the host is not active and enabled.
// - Waits: `NextFrame{}`, `WaitForSeconds(s)` (scaled game time), `WaitForSecondsRealtime(s)`
//   (real time), `WaitUntil(pred)` / `WaitWhile(pred)` (tested once per frame), another
//   Routine (started at once, nested; the outer resumes when it ends and gets its
//   exception), a Task<T> (resumes when the task ends; `co_await` yields its value or
//   throws its fault).
// - Frame, time and predicate waits are checked in the routine phase of the frame, in the
//   order the routines were started, first in the frame after the wait began: every such
//   wait lasts at least one frame. A routine awaiting an ended Task or a nested routine
//   that ends without waiting goes on at once; a task that ends later resumes the routine
//   where it ends (inline on the main thread, e.g. in the frame's queue drain).
// - A routine stops for good by `StopCoroutine(handle)`, `StopAllCoroutines()`, when its
//   host is disabled, deactivated or destroyed (also through its scene unloading), and at
//   quit. A stopped routine never resumes, even when a task it waited on ends later; its
//   frame (locals included) is destroyed when it stops, or, when it stops itself while
//   running, at its next wait.
// - An exception leaving a routine is logged as an error and ends that routine (a nested
//   routine's exception reaches the outer one's `co_await` first).
// - As with Task: pass what the routine needs as parameters, not as lambda captures.
// - A wait whose lambda captures something with a destructor (a handle, a Ref, a
//   shared_ptr) goes into a named variable before the `co_await`: GCC 12 destroys a lambda
//   temporary in a co_await operand twice.

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

#include "engine/BlockPool.h"
#include "engine/Task.h"

namespace vxc::engine {

class Routine;
class Component;
struct EngineState;

struct NextFrame {};

struct WaitForSeconds {
    explicit WaitForSeconds(double s) : seconds(s) {}
    double seconds;
};

struct WaitForSecondsRealtime {
    explicit WaitForSecondsRealtime(double s) : seconds(s) {}
    double seconds;
};

struct WaitUntil {
    explicit WaitUntil(std::function<bool()> p) : predicate(std::move(p)) {}
    std::function<bool()> predicate;
};

struct WaitWhile {
    explicit WaitWhile(std::function<bool()> p) : predicate(std::move(p)) {}
    std::function<bool()> predicate;
};

namespace detail {

struct RoutineRecord;
struct RoutinePromise;

// Used by the awaiters; defined with the scheduler.
void SuspendForFrame(RoutineRecord* record, std::coroutine_handle<> handle);
void SuspendForGameTime(RoutineRecord* record, std::coroutine_handle<> handle, double seconds);
void SuspendForRealTime(RoutineRecord* record, std::coroutine_handle<> handle, double seconds);
void SuspendForPredicate(RoutineRecord* record, std::coroutine_handle<> handle,
                         std::function<bool()> predicate, bool expected);
void SuspendForChild(RoutineRecord* record, std::coroutine_handle<> handle);
// Returns the job that resumes `handle` when the awaited thing ends, unless the routine
// stopped meanwhile.
std::function<void()> SuspendForExternal(RoutineRecord* record, std::coroutine_handle<> handle);
void ReportRoutineFault(RoutineRecord* record, std::exception_ptr error);
void MarkRoutineDone(RoutineRecord* record);

template <class Wait>
struct SimpleAwaiter {
    RoutineRecord* record;
    Wait wait;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> handle) {
        if constexpr (std::is_same_v<Wait, NextFrame>) {
            SuspendForFrame(record, handle);
        } else if constexpr (std::is_same_v<Wait, WaitForSeconds>) {
            SuspendForGameTime(record, handle, wait.seconds);
        } else if constexpr (std::is_same_v<Wait, WaitForSecondsRealtime>) {
            SuspendForRealTime(record, handle, wait.seconds);
        } else if constexpr (std::is_same_v<Wait, WaitUntil>) {
            SuspendForPredicate(record, handle, std::move(wait.predicate), true);
        } else {
            SuspendForPredicate(record, handle, std::move(wait.predicate), false);
        }
    }
    void await_resume() const noexcept {}
};

template <class T>
struct TaskAwaiter {
    RoutineRecord* record;
    Task<T> task;
    bool await_ready() const { return task.IsDone(); }
    void await_suspend(std::coroutine_handle<> handle) { task.Then(SuspendForExternal(record, handle)); }
    decltype(auto) await_resume() {
        if constexpr (std::is_void_v<T>) {
            task.Result();
        } else if constexpr (std::is_copy_constructible_v<T>) {
            return T(task.Result());
        } else {
            return T(std::move(task.Result()));
        }
    }
};

struct ChildAwaiter;

struct RoutinePromise {
    RoutineRecord* record = nullptr;
    std::coroutine_handle<> continuation;  // the outer routine of a nested one
    std::exception_ptr error;              // a nested routine's fault, for the outer one

    // Frames come from the engine's block pool (small ones; others from the heap).
    static void* operator new(std::size_t size) { return BlockPool::Allocate(size); }
    static void operator delete(void* frame, std::size_t size) noexcept { BlockPool::Release(frame, size); }

    Routine get_return_object();
    std::suspend_always initial_suspend() noexcept { return {}; }

    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        std::coroutine_handle<> await_suspend(std::coroutine_handle<RoutinePromise> handle) noexcept {
            auto& promise = handle.promise();
            if (promise.continuation) return promise.continuation;
            MarkRoutineDone(promise.record);
            return std::noop_coroutine();
        }
        void await_resume() const noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() {
        if (continuation) {
            error = std::current_exception();
        } else {
            ReportRoutineFault(record, std::current_exception());
        }
    }

    SimpleAwaiter<NextFrame> await_transform(NextFrame w) { return {record, w}; }
    SimpleAwaiter<WaitForSeconds> await_transform(WaitForSeconds w) { return {record, w}; }
    SimpleAwaiter<WaitForSecondsRealtime> await_transform(WaitForSecondsRealtime w) { return {record, w}; }
    SimpleAwaiter<WaitUntil> await_transform(WaitUntil w) { return {record, std::move(w)}; }
    SimpleAwaiter<WaitWhile> await_transform(WaitWhile w) { return {record, std::move(w)}; }
    template <class T>
    TaskAwaiter<T> await_transform(Task<T> task) {
        return {record, std::move(task)};
    }
    ChildAwaiter await_transform(Routine&& child);
    ChildAwaiter await_transform(Routine& child);
};

}  // namespace detail

class Routine {
public:
    using promise_type = detail::RoutinePromise;

    Routine() = default;
    explicit Routine(std::coroutine_handle<promise_type> handle) : _handle(handle) {}
    Routine(Routine&& other) noexcept : _handle(std::exchange(other._handle, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            Reset();
            _handle = std::exchange(other._handle, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    // False for a default-constructed routine (e.g. a start that is not a routine).
    bool Valid() const { return static_cast<bool>(_handle); }

private:
    friend struct detail::ChildAwaiter;
    friend struct detail::RoutineRecord;
    friend struct EngineState;

    void Reset() {
        if (_handle) std::exchange(_handle, {}).destroy();
    }

    std::coroutine_handle<promise_type> _handle;
};

namespace detail {

struct ChildAwaiter {
    RoutineRecord* record;
    Routine child;
    bool await_ready() const noexcept { return !child.Valid(); }
    std::coroutine_handle<> await_suspend(std::coroutine_handle<> outer) {
        auto& promise = child._handle.promise();
        promise.record = record;
        promise.continuation = outer;
        SuspendForChild(record, outer);
        return child._handle;
    }
    void await_resume() {
        if (child.Valid() && child._handle.promise().error) {
            std::rethrow_exception(child._handle.promise().error);
        }
    }
};

inline Routine RoutinePromise::get_return_object() {
    return Routine(std::coroutine_handle<RoutinePromise>::from_promise(*this));
}
inline ChildAwaiter RoutinePromise::await_transform(Routine&& child) { return {record, std::move(child)}; }
inline ChildAwaiter RoutinePromise::await_transform(Routine& child) { return {record, std::move(child)}; }

}  // namespace detail

// Handle of a started routine; empty when the start was refused. Does not own it.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::weak_ptr<detail::RoutineRecord> record) : _record(std::move(record)) {}

    // True until the routine ends or is stopped.
    bool IsRunning() const;
    explicit operator bool() const { return IsRunning(); }
    bool operator==(const RoutineHandle& other) const {
        return !_record.owner_before(other._record) && !other._record.owner_before(_record);
    }

private:
    friend class Component;
    std::weak_ptr<detail::RoutineRecord> _record;
};

}  // namespace vxc::engine
