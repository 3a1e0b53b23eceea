#pragma once
// Engine: the one current engine and its frame loop. Constructing it makes it current and
// binds the MainThreadQueue to the calling thread; destroying it quits (if not done), tears
// everything down and then drains the MainThreadQueue, so that work posted by workers up to
// then (replies cancelled at quit included) ends its tasks. At most one engine exists at a time.
//
// A frame (RunFrame), in this order:
//  1. time: the clock gives the frame's length; game time moves by it times timeScale.
//  2. the MainThreadQueue is drained: continuations of tasks finished by worker threads
//     (and the routines waiting on them) run here.
//  3. scene operations step (see SceneManager.h for a load's frame timeline).
//  4. start phase: Start (then StartRoutine) of every component that is due (Component.h).
//  5. fixed updates: the fixed-step accumulator gains the frame's game time; FixedUpdate
//     runs on every started, active and enabled component once per whole fixed step in it.
//  6. Update, 7. LateUpdate: on every started, active and enabled component, in the order
//     the components were added.
//  8. routines, in start order; 9. invocations, in the order asked.
//  10. end of frame: deferred destructions run (those requested meanwhile too), then the
//      memory of what was destroyed is released. A quit requested during the frame runs
//      after this.
//
// Quit (Engine::Quit, Application::Quit): IsQuitting() turns true, OnQuitting is raised
// (managers set their quitting marker), OnApplicationQuit runs once on every component,
// then every object of every scene is destroyed (OnDisable, OnDestroy) and no further
// frame runs.

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>

#include "engine/Clock.h"
#include "engine/Event.h"

namespace vxc::engine {

struct EngineState;

class Engine {
public:
    static constexpr const char* INITIAL_SCENE_NAME = "Untitled";

    // Without a clock the engine uses a SteadyClock. The engine starts with one empty
    // loaded scene, INITIAL_SCENE_NAME, as the active scene.
    explicit Engine(std::unique_ptr<Clock> clock = nullptr);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // Throws std::logic_error when no engine exists.
    static Engine& Current();
    static bool HasCurrent();

    void RunFrame();
    void RunFrames(int count);
    // Runs frames until game time moved by at least `seconds` (rounded to microseconds).
    // Throws std::logic_error if a frame moves no game time (time scale 0).
    void RunFor(double seconds);
    // Runs frames until `done` holds (tested before each frame); false when it still does
    // not after `maxFrames` frames or `realTimeLimit` of real time, or after quit. Before
    // a frame, when the MainThreadQueue is empty, it waits up to `idleWait` of real time for
    // a worker thread to post (returning as soon as one does), so replies from workers land
    // without sleeping and without racing through the frame budget.
    bool RunUntil(const std::function<bool()>& done, int maxFrames = 100000,
                  std::chrono::milliseconds idleWait = std::chrono::milliseconds(1),
                  std::chrono::milliseconds realTimeLimit = std::chrono::seconds(10));

    // Inside a frame the quit runs when the frame ends; otherwise at once.
    void Quit();
    bool IsQuitting() const;
    bool HasQuit() const;
    // Raised once when quitting begins; lives for the whole program, across engines.
    static Event<>& OnQuitting();

    Clock& clock();
    bool InFrame() const;

    EngineState& state() { return *_state; }

private:
    std::unique_ptr<EngineState> _state;
};

}  // namespace vxc::engine
