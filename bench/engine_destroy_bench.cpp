// Costs that must grow linearly with what they touch, each beside its baseline:
// - destroying N children of one parent in one frame (Destroy on each, then the frame that
//   carries it out), plain, with a running routine per child and with a pending invocation
//   per child, against releasing N heap nodes of the same shape (a parent's vector of owned
//   children, each owning one component). Goal: the cost per object at 100,000 within 2x of
//   that at 1,000. Also emptying a parent from the front at once (DestroyImmediate of child 0
//   until none is left), which must be linear too.
// - the world position of the leaf of a chain of depth 10, 100 and 1,000, against one pass
//   over the same local values in an array. Goal: linear in the depth.

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/ManualClock.h"
#include "engine/Routine.h"

namespace {

using namespace vxc::engine;

std::unique_ptr<Engine> MakeEngine() {
    Debug::SetConsoleEnabled(false);
    return std::make_unique<Engine>(std::make_unique<ManualClock>(0.02));
}

class Idle : public Component {
public:
    Idle() {
        RegisterInvocable("Later", [this] { ++fired; });
    }
    long fired = 0;
};

Routine WaitLong() { co_await WaitForSeconds(1e6); }

enum class Extra { None, Routine, Invocation };

// Times `destroy` on a parent of range(0) children (each with `extra`) and the frame that
// carries it out; building and removing the parent is not timed.
template <class Destroy>
void TimeDestroying(benchmark::State& state, Extra extra, Destroy destroy) {
    auto engine = MakeEngine();
    const int count = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        auto& parent = GameObject::Create("Grid");
        for (int i = 0; i < count; ++i) {
            auto& idle = GameObject::Create("Cell", &parent).AddComponent<Idle>();
            if (extra == Extra::Routine) idle.StartCoroutine(WaitLong());
            if (extra == Extra::Invocation) idle.Invoke("Later", 1e6);
        }
        engine->RunFrame();  // starts them
        state.ResumeTiming();
        destroy(parent);
        engine->RunFrame();
        state.PauseTiming();
        Object::DestroyImmediate(parent);
        engine->RunFrame();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * count);
}

void DestroyEachChild(GameObject& parent) {
    for (int i = 0; i < parent.childCount(); ++i) Object::Destroy(parent.GetChild(i));
}

void BM_DestroyChildren(benchmark::State& state) { TimeDestroying(state, Extra::None, DestroyEachChild); }
void BM_DestroyChildrenWithRoutines(benchmark::State& state) {
    TimeDestroying(state, Extra::Routine, DestroyEachChild);
}
void BM_DestroyChildrenWithInvocations(benchmark::State& state) {
    TimeDestroying(state, Extra::Invocation, DestroyEachChild);
}
void BM_DestroyFirstChildUntilEmpty(benchmark::State& state) {
    TimeDestroying(state, Extra::None, [](GameObject& parent) {
        while (parent.childCount() > 0) Object::DestroyImmediate(parent.GetChild(0));
    });
}

struct PlainComponent {
    virtual ~PlainComponent() = default;
    long fired = 0;
};
struct PlainNode {
    std::unique_ptr<PlainComponent> component = std::make_unique<PlainComponent>();
};

void BM_ReleasePlainNodes(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<std::unique_ptr<PlainNode>> children;
        for (int i = 0; i < count; ++i) children.push_back(std::make_unique<PlainNode>());
        state.ResumeTiming();
        children.clear();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * count);
}

BENCHMARK(BM_ReleasePlainNodes)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DestroyChildren)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DestroyChildrenWithRoutines)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DestroyChildrenWithInvocations)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DestroyFirstChildUntilEmpty)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

const Vector3 STEP{1, 2, 3};
const Vector3 SCALE{1.001f, 0.999f, 1.0f};
const Quaternion TURN = Quaternion::Euler({0, 0, 1});

void BM_WorldPosition(benchmark::State& state) {
    auto engine = MakeEngine();
    GameObject* leaf = nullptr;
    for (int i = 0; i < state.range(0); ++i) {
        leaf = &GameObject::Create("Link", leaf);
        leaf->transform().SetLocalPosition(STEP);
        leaf->transform().SetLocalRotation(TURN);
        leaf->transform().SetLocalScale(SCALE);
    }
    for (auto _ : state) benchmark::DoNotOptimize(leaf->transform().position());
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// The least work a world position needs: one pass from the root down.
void BM_PlainChainPass(benchmark::State& state) {
    struct Local {
        Vector3 position;
        Quaternion rotation;
        Vector3 scale;
    };
    std::vector<Local> chain(static_cast<std::size_t>(state.range(0)), Local{STEP, TURN, SCALE});
    benchmark::DoNotOptimize(chain.data());
    for (auto _ : state) {
        Vector3 position = chain[0].position;
        Quaternion rotation = chain[0].rotation;
        Vector3 scale = chain[0].scale;
        for (std::size_t i = 1; i < chain.size(); ++i) {
            position = rotation.Rotate(Vector3::Scale(scale, chain[i].position)) + position;
            rotation = rotation * chain[i].rotation;
            scale = Vector3::Scale(scale, chain[i].scale);
        }
        benchmark::DoNotOptimize(position);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

BENCHMARK(BM_PlainChainPass)->Arg(10)->Arg(100)->Arg(1000);
BENCHMARK(BM_WorldPosition)->Arg(10)->Arg(100)->Arg(1000);

}  // namespace

BENCHMARK_MAIN();
