#include "engine/Engine.h"

#include <stdexcept>

#include "engine/EngineState.h"
#include "engine/MainThreadQueue.h"

namespace vxc::engine {
namespace {
Engine* g_engine = nullptr;
// Drains at teardown at most: work that keeps posting more cannot hold the destructor.
constexpr int SETTLE_PASSES = 100;
}  // namespace

Engine::Engine(std::unique_ptr<Clock> clock) {
    if (g_engine) throw std::logic_error("an Engine already exists");
    _state = std::make_unique<EngineState>(std::move(clock));
    g_engine = this;
    EngineState::SetCurrent(_state.get());
    MainThreadQueue::Instance().BindToCurrentThread();
}

Engine::~Engine() {
    _state->DoQuit();
    // Replies that workers posted up to here (requests that quitting cancelled included) end
    // their tasks now: a coroutine awaiting one would otherwise stay suspended for good, kept
    // alive by the very task it waits for. Owners are gone, so bound awaiters are only freed.
    auto& queue = MainThreadQueue::Instance();
    for (int pass = 0; pass < SETTLE_PASSES && queue.Drain() > 0; ++pass) {
    }
    _state->ReleaseDead();
    EngineState::SetCurrent(nullptr);
    g_engine = nullptr;
}

Engine& Engine::Current() {
    if (!g_engine) throw std::logic_error("no Engine exists");
    return *g_engine;
}

bool Engine::HasCurrent() { return g_engine != nullptr; }

void Engine::RunFrame() { _state->RunFrame(); }

void Engine::RunFrames(int count) {
    for (int i = 0; i < count && !_state->hasQuit; ++i) _state->RunFrame();
}

void Engine::RunFor(double seconds) {
    std::int64_t target = _state->gameMicros + SecondsToMicros(seconds);
    while (_state->gameMicros < target && !_state->hasQuit) {
        std::int64_t before = _state->gameMicros;
        _state->RunFrame();
        if (_state->gameMicros == before && !_state->hasQuit) {
            throw std::logic_error("Engine::RunFor: a frame moved no game time (time scale or frame step 0)");
        }
    }
}

bool Engine::RunUntil(const std::function<bool()>& done, int maxFrames, std::chrono::milliseconds idleWait,
                      std::chrono::milliseconds realTimeLimit) {
    auto& queue = MainThreadQueue::Instance();
    auto deadline = std::chrono::steady_clock::now() + realTimeLimit;
    for (int frames = 0;; ++frames) {
        if (done()) return true;
        auto now = std::chrono::steady_clock::now();
        if (_state->hasQuit || frames >= maxFrames || now >= deadline) return false;
        if (idleWait.count() > 0 && queue.Pending() == 0) {
            auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now);
            queue.WaitForWork(std::min(idleWait, left));
        }
        _state->RunFrame();
    }
}

void Engine::Quit() { _state->RequestQuit(); }
bool Engine::IsQuitting() const { return _state->quitting || _state->hasQuit; }
bool Engine::HasQuit() const { return _state->hasQuit; }

Event<>& Engine::OnQuitting() {
    static Event<> event;
    return event;
}

Clock& Engine::clock() { return *_state->clock; }
bool Engine::InFrame() const { return _state->inFrame; }

}  // namespace vxc::engine
