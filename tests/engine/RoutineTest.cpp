/*
 * Checks when coroutines started on a component run, wait and end. The small routines at the top
 * append what they do, often with the frame number, to a list of steps; a test starts them on a
 * host, moves the engine on frame by frame and compares the whole list, so a missing, extra or
 * misplaced step fails it. Time moves only through the engine's frames and the fixture's clock,
 * which makes the frame numbers exact. A guard object inside some routines also shows when a
 * routine's frame is destroyed.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Routine.h"
#include "engine/SceneManager.h"
#include "engine/Task.h"
#include "engine/Time.h"
#include "tests/support/EngineFixture.h"

namespace vxc::engine {
namespace {

using Steps = std::vector<std::string>;

struct Host : Component {};

// Records into `steps` when its frame is destroyed, so a test sees a stopped routine's
// locals go.
struct FrameGuard {
    // Not owned: the list has to outlive the coroutine frame that holds this guard.
    Steps* steps;
    std::string name;
    ~FrameGuard() { steps->push_back(name + " frame gone"); }
};

// Name and count are taken by value because parameters are copied into the coroutine frame, while
// a reference could dangle after the first wait. Started in frame 0 with a count of 2, it records
// 0@0, 1@1 and end@2, each after the name.
Routine Ticks(Steps* steps, std::string name, int count) {
    for (int i = 0; i < count; ++i) {
        steps->push_back(name + std::to_string(i) + "@" + std::to_string(Time::frameCount()));
        co_await NextFrame{};
    }
    steps->push_back(name + " end@" + std::to_string(Time::frameCount()));
}

Routine WaitsGameTime(Steps* steps, double seconds) {
    co_await WaitForSeconds(seconds);
    steps->push_back("game@" + std::to_string(Time::frameCount()));
}

Routine WaitsRealTime(Steps* steps, double seconds) {
    co_await WaitForSecondsRealtime(seconds);
    steps->push_back("real@" + std::to_string(Time::frameCount()));
}

Routine Inner(Steps* steps) {
    steps->push_back("inner start");
    co_await NextFrame{};
    steps->push_back("inner end@" + std::to_string(Time::frameCount()));
}

Routine Outer(Steps* steps) {
    steps->push_back("outer start");
    // The inner routine starts inside this await, and the outer one goes on in the same frame in
    // which the inner one ends.
    co_await Inner(steps);
    steps->push_back("outer resumed@" + std::to_string(Time::frameCount()));
}

Routine ThrowsLater() {
    co_await NextFrame{};
    throw std::runtime_error("routine failure");
}

Routine CatchesInner(Steps* steps) {
    try {
        co_await ThrowsLater();
    } catch (const std::runtime_error& e) {
        steps->push_back(std::string("caught ") + e.what());
    }
}

Routine AwaitsTask(Steps* steps, Task<int> task, std::thread::id* resumedOn) {
    FrameGuard guard{steps, "task"};
    int value = co_await task;
    *resumedOn = std::this_thread::get_id();
    steps->push_back("got " + std::to_string(value));
}

Routine AwaitsFault(Steps* steps, Task<int> task) {
    try {
        co_await task;
    } catch (const std::exception& e) {
        steps->push_back(std::string("fault ") + e.what());
    }
}

Routine Forever(Steps* steps, std::string name) {
    FrameGuard guard{steps, name};
    while (true) {
        steps->push_back(name);
        co_await NextFrame{};
    }
}

class RoutineTest : public vxc::testing::EngineFixture {
protected:
    // Created while the fixture is being constructed, after its EngineFixture base and before
    // SetUp(), so every test starts with an enabled host.
    Host& host = GameObject::Create("Host").AddComponent<Host>();
    Steps steps;
};

TEST_F(RoutineTest, RunsToItsFirstWaitAtOnceThenOncePerFrame) {
    auto handle = host.StartCoroutine(Ticks(&steps, "t", 2));
    EXPECT_EQ(steps, (Steps{"t0@0"}));
    engine().RunFrames(3);
    EXPECT_EQ(steps, (Steps{"t0@0", "t1@1", "t end@2"}));
    EXPECT_FALSE(handle.IsRunning());
}

TEST_F(RoutineTest, RoutinesResumeInStartOrder) {
    host.StartCoroutine(Ticks(&steps, "a", 2));
    auto& other = GameObject::Create("Other").AddComponent<Host>();
    other.StartCoroutine(Ticks(&steps, "b", 2));
    host.StartCoroutine(Ticks(&steps, "c", 2));
    engine().RunFrame();
    EXPECT_EQ(steps, (Steps{"a0@0", "b0@0", "c0@0", "a1@1", "b1@1", "c1@1"}));
}

TEST_F(RoutineTest, GameTimeAndRealTimeWaitsAreApart) {
    host.StartCoroutine(WaitsGameTime(&steps, 0.1));  // five frames of 0.02 s
    host.StartCoroutine(WaitsRealTime(&steps, 5));
    // Five real seconds pass before a single frame runs, so the real-time wait ends in frame 1.
    // Game time has gained only 0.02 s by then and reaches 0.1 s in frame 5.
    clock().AdvanceRealTime(5);
    engine().RunFrame();
    EXPECT_EQ(steps, (Steps{"real@1"}));
    engine().RunFrames(4);
    EXPECT_EQ(steps, (Steps{"real@1", "game@5"}));
}

TEST_F(RoutineTest, GameTimeWaitsFollowTheTimeScale) {
    // At half speed a frame adds 0.01 s of game time, so 0.1 s takes ten frames instead of five.
    Time::SetTimeScale(0.5f);
    host.StartCoroutine(WaitsGameTime(&steps, 0.1));
    engine().RunFrames(9);
    EXPECT_TRUE(steps.empty());
    engine().RunFrame();
    EXPECT_EQ(steps, (Steps{"game@10"}));
}

TEST_F(RoutineTest, WaitUntilIsTestedOncePerFrameFromTheNextFrame) {
    int tests = 0;
    bool open = true;  // already true when the wait begins
    // The lambda captures nothing and takes pointers as parameters: captures would live in the
    // temporary closure, which is gone after this statement, while parameters live in the
    // coroutine frame.
    host.StartCoroutine([](Steps* s, int* t, bool* o) -> Routine {
        co_await WaitUntil([t, o] {
            ++*t;
            return *o;
        });
        s->push_back("until@" + std::to_string(Time::frameCount()));
        co_await WaitWhile([t, o] {
            ++*t;
            return *o;
        });
        s->push_back("while@" + std::to_string(Time::frameCount()));
    }(&steps, &tests, &open));
    EXPECT_EQ(tests, 0);
    engine().RunFrame();
    EXPECT_EQ(steps, (Steps{"until@1"}));
    // Frame 1 made one test and began the second wait without testing it in the same frame. Frames
    // 2 to 4 add one test each, which gives 4.
    engine().RunFrames(3);
    EXPECT_EQ(tests, 4);
    open = false;
    engine().RunFrame();
    EXPECT_EQ(steps, (Steps{"until@1", "while@5"}));
}

TEST_F(RoutineTest, NestedRoutineFinishesBeforeTheOuterResumes) {
    host.StartCoroutine(Outer(&steps));
    EXPECT_EQ(steps, (Steps{"outer start", "inner start"}));
    engine().RunFrame();
    EXPECT_EQ(steps, (Steps{"outer start", "inner start", "inner end@1", "outer resumed@1"}));
}

TEST_F(RoutineTest, ExceptionsEndTheRoutineAndAreLoggedOrReachTheOuter) {
    LogCapture log;
    auto failing = host.StartCoroutine(ThrowsLater());
    host.StartCoroutine(CatchesInner(&steps));
    engine().RunFrame();
    EXPECT_FALSE(failing.IsRunning());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "routine failure"));
    EXPECT_TRUE(log.Contains("'Host'"));
    EXPECT_EQ(steps, (Steps{"caught routine failure"}));
}

TEST_F(RoutineTest, TaskCompletedOnAWorkerResumesTheRoutineOnTheMainThread) {
    TaskCompletionSource<int> source;
    std::thread::id resumedOn;
    host.StartCoroutine(AwaitsTask(&steps, source.GetTask(), &resumedOn));
    std::thread worker([&source] { source.SetResult(42); });
    // The worker only sets the result; the routine goes on in this thread while it runs frames, so
    // the condition can read the steps without a lock. Both steps come from one resume, so both
    // are there when it returns.
    EXPECT_TRUE(engine().RunUntil([&] { return !steps.empty(); }, 1000));
    worker.join();
    EXPECT_EQ(steps, (Steps{"got 42", "task frame gone"}));
    EXPECT_EQ(resumedOn, std::this_thread::get_id());
}

TEST_F(RoutineTest, TaskFaultIsThrownAtTheAwait) {
    TaskCompletionSource<int> source;
    host.StartCoroutine(AwaitsFault(&steps, source.GetTask()));
    // Completed on the main thread, the task resumes the routine inside this call, so no frame has
    // to run before the check.
    source.SetException(std::make_exception_ptr(std::runtime_error("no reply")));
    EXPECT_EQ(steps, (Steps{"fault no reply"}));
}

TEST_F(RoutineTest, StoppedRoutineNeverResumesEvenWhenItsTaskEndsLater) {
    TaskCompletionSource<int> source;
    std::thread::id resumedOn;
    auto handle = host.StartCoroutine(AwaitsTask(&steps, source.GetTask(), &resumedOn));
    host.StopCoroutine(handle);
    EXPECT_EQ(steps, (Steps{"task frame gone"}));
    // The frame that awaited this task is already destroyed, so completing the task must not touch
    // it.
    source.SetResult(1);
    engine().RunFrame();
    EXPECT_EQ(steps, (Steps{"task frame gone"}));
    EXPECT_FALSE(handle.IsRunning());
}

TEST_F(RoutineTest, EveryStopRuleEndsTheRoutine) {
    struct Rule {
        std::string name;
        std::function<void(Host&, const RoutineHandle&)> stop;
        int stepsAfterStop = 0;  // a deferred destruction lets the routine step once more
    };
    SceneManager::RegisterScene("Level", [](Scene&) {});
    std::vector<Rule> rules{
        {"handle", [](Host& h, const RoutineHandle& r) { h.StopCoroutine(r); }},
        {"all", [](Host& h, const RoutineHandle&) { h.StopAllCoroutines(); }},
        {"disable", [](Host& h, const RoutineHandle&) { h.SetEnabled(false); }},
        {"deactivate", [](Host& h, const RoutineHandle&) { h.gameObject().SetActive(false); }},
        {"deactivate parent",
         [](Host& h, const RoutineHandle&) { h.gameObject().parent()->SetActive(false); }},
        {"destroy", [](Host& h, const RoutineHandle&) { Object::Destroy(h.gameObject()); }, 1},
        {"destroy host component", [](Host& h, const RoutineHandle&) { Object::Destroy(h); }, 1},
        {"destroy at once", [](Host& h, const RoutineHandle&) { Object::DestroyImmediate(h.gameObject()); }},
        {"unload", [](Host&, const RoutineHandle&) { SceneManager::UnloadSceneAsync("Level"); }},
    };
    for (auto& rule : rules) {
        SCOPED_TRACE(rule.name);
        auto operation = SceneManager::LoadSceneAsync("Level", LoadSceneMode::Additive);
        engine().RunFrames(4);
        ASSERT_TRUE(operation->isDone());
        // New objects go to the active scene, so the hierarchy below lands in Level and the unload
        // rule can take it down.
        SceneManager::SetActiveScene(SceneManager::GetSceneByName("Level"));
        auto& parent = GameObject::Create("Parent");
        auto& ruleHost = GameObject::Create("RuleHost", &parent).AddComponent<Host>();
        Steps ruleSteps;
        auto handle = ruleHost.StartCoroutine(Forever(&ruleSteps, "f"));
        engine().RunFrame();
        rule.stop(ruleHost, handle);
        engine().RunFrames(3);
        EXPECT_FALSE(handle.IsRunning());
        // One step at the start and one in the frame before the stop make 2. Destroy takes effect
        // only after the routine has stepped in the next frame, which makes 3. Unloading also
        // waits for that frame but ends the routine before its step.
        Steps expected(2 + rule.stepsAfterStop, "f");
        expected.push_back("f frame gone");
        EXPECT_EQ(ruleSteps, expected);
        // Every rule but the unload leaves Level loaded; it has to go before the next pass loads
        // it again.
        if (SceneManager::GetSceneByName("Level").isLoaded()) {
            SceneManager::UnloadSceneAsync("Level");
            engine().RunFrame();
        }
    }
}

TEST_F(RoutineTest, RoutineThatStopsItsHostFinishesItsStepFirst) {
    host.StartCoroutine([](Host* h, Steps* s) -> Routine {
        s->push_back("before");
        co_await NextFrame{};
        // The host dies while its routine is running, and a running coroutine cannot be destroyed.
        // The step therefore goes on to its next wait, after which it is not resumed.
        Object::DestroyImmediate(h->gameObject());
        s->push_back("after destroy, same step");
        co_await NextFrame{};
        s->push_back("never");
    }(&host, &steps));
    engine().RunFrames(3);
    EXPECT_EQ(steps, (Steps{"before", "after destroy, same step"}));
}

TEST_F(RoutineTest, StartOnAnInactiveHostIsRefused) {
    LogCapture log;
    host.SetEnabled(false);
    auto handle = host.StartCoroutine(Ticks(&steps, "t", 1));
    EXPECT_FALSE(handle.IsRunning());
    // Ticks was already called to make the argument, so the empty list also shows that calling a
    // routine does not yet run its body.
    EXPECT_TRUE(steps.empty());
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "does not start"));
}

TEST_F(RoutineTest, StartMayBeARoutine) {
    struct RoutineStarter : Component {
        Steps* steps = nullptr;
        Routine StartRoutine() override { return Ticks(steps, "s", 1); }
    };
    auto& starter = GameObject::Create("Starter").AddComponent<RoutineStarter>();
    // Setting the pointer after AddComponent is early enough, because StartRoutine is not called
    // before the first frame.
    starter.steps = &steps;
    EXPECT_TRUE(steps.empty());
    engine().RunFrames(2);
    EXPECT_EQ(steps, (Steps{"s0@1", "s end@2"}));
}

}  // namespace
}  // namespace vxc::engine
