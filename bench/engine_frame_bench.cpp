// The engine's per-frame cost against plain loops doing the same calls:
// - one frame with 10,000 started components (FixedUpdate, Update and LateUpdate each)
//   against a loop making those three virtual calls on the same components (goal: < 1.5x);
// - routines resumed after NextFrame in one frame (100 and 10,000 of them) against as many
//   direct calls.
// The components are of three types, as in a scene, so neither side can turn the virtual
// calls into direct ones.

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/ManualClock.h"
#include "engine/Routine.h"

namespace {

using namespace vxc::engine;

constexpr int COUNT = 10000;

// Lets the plain loop make the hook calls the engine makes.
class Exposed : public Component {
public:
    void CallFixedUpdate() { FixedUpdate(); }
    void CallUpdate() { Update(); }
    void CallLateUpdate() { LateUpdate(); }
    long calls = 0;
};

template <int Weight>
class Counter : public Exposed {
protected:
    void FixedUpdate() override { calls += Weight; }
    void Update() override { calls += 2 * Weight; }
    void LateUpdate() override { calls += 3 * Weight; }
};

std::unique_ptr<Engine> MakeEngine() {
    Debug::SetConsoleEnabled(false);
    return std::make_unique<Engine>(std::make_unique<ManualClock>(0.02));  // one fixed step a frame
}

std::vector<Exposed*> MakeCounters() {
    std::vector<Exposed*> counters;
    auto& root = GameObject::Create("Root");
    for (int i = 0; i < COUNT; ++i) {
        auto& object = GameObject::Create("C", &root);
        switch (i * 3 / COUNT) {  // in runs of one type, as template instances come
            case 0:
                counters.push_back(&object.AddComponent<Counter<1>>());
                break;
            case 1:
                counters.push_back(&object.AddComponent<Counter<2>>());
                break;
            default:
                counters.push_back(&object.AddComponent<Counter<3>>());
                break;
        }
    }
    return counters;
}

void BM_EngineFrame10kComponents(benchmark::State& state) {
    auto engine = MakeEngine();
    auto counters = MakeCounters();
    engine->RunFrame();  // Start
    for (auto _ : state) engine->RunFrame();
    benchmark::DoNotOptimize(counters.front()->calls);
    state.SetItemsProcessed(state.iterations() * COUNT);
}
BENCHMARK(BM_EngineFrame10kComponents);

void BM_PlainLoop10kComponents(benchmark::State& state) {
    auto engine = MakeEngine();
    auto counters = MakeCounters();
    for (auto _ : state) {
        for (Exposed* counter : counters) counter->CallFixedUpdate();
        for (Exposed* counter : counters) counter->CallUpdate();
        for (Exposed* counter : counters) counter->CallLateUpdate();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * COUNT);
}
BENCHMARK(BM_PlainLoop10kComponents);

Routine EveryFrame(long* resumes) {
    while (true) {
        ++*resumes;
        co_await NextFrame{};
    }
}

void BM_RoutineResume(benchmark::State& state) {
    auto engine = MakeEngine();
    auto& host = GameObject::Create("Host").AddComponent<Counter<1>>();
    long resumes = 0;
    for (int i = 0; i < state.range(0); ++i) host.StartCoroutine(EveryFrame(&resumes));
    for (auto _ : state) engine->RunFrame();
    benchmark::DoNotOptimize(resumes);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_RoutineResume)->Arg(100)->Arg(COUNT);

[[gnu::noinline]] void DirectStep(long* calls) {
    ++*calls;
    benchmark::ClobberMemory();
}

void BM_DirectCall(benchmark::State& state) {
    long calls = 0;
    for (auto _ : state) {
        for (int i = 0; i < state.range(0); ++i) DirectStep(&calls);
    }
    benchmark::DoNotOptimize(calls);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_DirectCall)->Arg(100)->Arg(COUNT);

}  // namespace

BENCHMARK_MAIN();
