/*
 * Checks tasks and events without running an engine. The small coroutines at the top await a task
 * that the test completes by hand, so each test decides when, and on which thread, the awaiter
 * goes on. The event tests change the list of handlers, or destroy the event, from inside a
 * running handler and compare the calls made.
 */
#include <gtest/gtest.h>

#include <memory>
#include <thread>

#include "engine/Event.h"
#include "engine/Task.h"

namespace vxc::engine {
namespace {

// C++ leaves open which operand is awaited first, but the sum needs both results: 2 alone leaves
// the task unfinished, and 3 then gives 5.
Task<int> AddLater(Task<int> a, Task<int> b) { co_return co_await a + co_await b; }

Task<void> Fails() {
    throw std::runtime_error("boom");
    // Not reached, but it makes the function a coroutine, so the exception is stored in the task
    // instead of being thrown at the caller.
    co_return;
}

Task<int> AwaitsFault(Task<void> inner) {
    co_await inner;
    co_return 1;
}

Task<int> RecordsThread(Task<int> source, std::thread::id* resumedOn) {
    int value = co_await source;
    *resumedOn = std::this_thread::get_id();
    co_return value;
}

Task<void> SetsFlag(Task<void> source, bool* flag) {
    co_await source;
    *flag = true;
}

Task<void> SetsFlagBound(Task<int> source, LifetimeToken owner, bool* flag) {
    co_await source.BoundTo(owner);
    *flag = true;
}

Task<int> Dereferences(Task<std::unique_ptr<int>> source) { co_return *co_await source; }

TEST(Task, ResumesWhenBothSourcesComplete) {
    TaskCompletionSource<int> a, b;
    auto sum = AddLater(a.GetTask(), b.GetTask());
    EXPECT_FALSE(sum.IsDone());
    a.SetResult(2);
    EXPECT_FALSE(sum.IsDone());
    b.SetResult(3);
    ASSERT_TRUE(sum.IsDone());
    EXPECT_EQ(sum.Result(), 5);
}

TEST(Task, FaultTravelsToTheAwaiter) {
    auto outer = AwaitsFault(Fails());
    ASSERT_TRUE(outer.IsFaulted());
    EXPECT_THROW(outer.Result(), std::runtime_error);
}

TEST(Task, CompletionFromAWorkerResumesOnTheMainThread) {
    MainThreadQueue::Instance().BindToCurrentThread();
    TaskCompletionSource<int> source;
    auto mainThread = std::this_thread::get_id();
    std::thread::id resumedOn;
    auto task = RecordsThread(source.GetTask(), &resumedOn);
    std::thread worker([&] { source.SetResult(7); });
    worker.join();
    // The worker has been joined, so the result is set, yet the awaiter only waits in the main
    // thread's queue until Drain runs it.
    EXPECT_FALSE(task.IsDone()) << "must wait for the main thread's drain";
    ASSERT_TRUE(MainThreadQueue::Instance().WaitForWork(std::chrono::seconds(5)));
    MainThreadQueue::Instance().Drain();
    ASSERT_TRUE(task.IsDone());
    EXPECT_EQ(task.Result(), 7);
    EXPECT_EQ(resumedOn, mainThread);
}

TEST(Task, DroppedTaskRunsToItsEnd) {
    TaskCompletionSource<void> source;
    bool finished = false;
    // The returned task is dropped at once, so the coroutine has to stay alive without it until
    // its source completes.
    SetsFlag(source.GetTask(), &finished);
    source.SetResult();
    EXPECT_TRUE(finished);
}

TEST(Task, BoundAwaitNeverResumesForAnExpiredOwner) {
    TaskCompletionSource<int> source;
    auto owner = std::make_shared<int>(0);
    bool resumed = false;
    auto task = SetsFlagBound(source.GetTask(), owner, &resumed);
    // Drops the last owning pointer. The coroutine still holds its token, so the token must not
    // keep the owner alive. The task then ends as canceled instead of staying pending.
    owner.reset();
    source.SetResult(1);
    EXPECT_FALSE(resumed);
    EXPECT_TRUE(task.IsCanceled());
}

TEST(Task, MoveOnlyResults) {
    TaskCompletionSource<std::unique_ptr<int>> source;
    auto task = Dereferences(source.GetTask());
    source.SetResult(std::make_unique<int>(4));
    EXPECT_EQ(task.Result(), 4);
}

TEST(Event, HandlerMayUnsubscribeItselfAndOthersDuringARaise) {
    Event<int> event;
    std::vector<std::string> calls;
    SubscriptionId second = 0;
    // The ids are captured by reference because they get their values only after the handlers are
    // made. Removed by the first handler, the second is skipped even in the raise already under
    // way.
    SubscriptionId first = event.Subscribe([&](int) {
        calls.push_back("first");
        event.Unsubscribe(first);
        event.Unsubscribe(second);
    });
    second = event.Subscribe([&](int) { calls.push_back("second"); });
    event.Subscribe([&](int v) { calls.push_back("third" + std::to_string(v)); });
    event.Invoke(1);
    event.Invoke(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "third1", "third2"}));
}

TEST(Event, RaisesNestAddAndClearWithoutDisturbingTheOneUnderWay) {
    Event<int> event;
    std::vector<std::string> calls;
    event.Subscribe([&](int depth) {
        calls.push_back("outer" + std::to_string(depth));
        if (depth == 0) {
            event.Subscribe([&](int d) { calls.push_back("added" + std::to_string(d)); });
            event.Invoke(1);  // sees the one just added
        }
    });
    event.Subscribe([&](int depth) {
        calls.push_back("last" + std::to_string(depth));
        if (depth == 0) event.Clear();
    });
    event.Invoke(0);
    // Raise 0 calls outer0, which adds a handler and starts raise 1; that one runs all three. Back
    // in raise 0, last0 clears the list. No added0 appears, as the new handler is not part of the
    // raise that was running when it was added.
    EXPECT_EQ(calls, (std::vector<std::string>{"outer0", "outer1", "last1", "added1", "last0"}));
    EXPECT_FALSE(event.HasSubscribers());
    event.Invoke(2);
    EXPECT_EQ(calls.size(), 5u);
    event.Subscribe([&](int d) { calls.push_back("fresh" + std::to_string(d)); });
    event.Invoke(3);
    EXPECT_EQ(calls.back(), "fresh3");
    EXPECT_EQ(event.SubscriberCount(), 1u);
}

TEST(Event, AHandlerMayDestroyTheEventItRuns) {
    auto event = std::make_unique<Event<>>();
    std::vector<std::string> calls;
    const std::string label(64, 'h');  // on the heap: a freed handler would show
    event->Subscribe([&, label] {
        event.reset();
        // Reads the handler's own copy of the label after the event is gone, so the running
        // handler has to outlive its event.
        calls.push_back(label);
    });
    event->Subscribe([&] { calls.push_back("never"); });
    event->Invoke();
    EXPECT_EQ(calls, (std::vector<std::string>{label}));
}

TEST(Event, SubscriptionUnsubscribesAtScopeEnd) {
    Event<> event;
    int calls = 0;
    {
        Subscription sub(event, [&] { ++calls; });
        event.Invoke();
    }
    event.Invoke();
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(event.HasSubscribers());
}

}  // namespace
}  // namespace vxc::engine
