// Cost of the tween phase: many running position tweens, each on a transform of its own.
#include <benchmark/benchmark.h>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/World.h"
#include "engine/tween/Tween.h"

using namespace engine;

namespace {

// `parented`: the transforms sit under a moved parent, so each write goes through the parent's matrix.
void RunTweenPhase(benchmark::State& state, bool parented) {
    Debug::SetEcho(false);
    const int count = static_cast<int>(state.range(0));
    World world;
    Transform* parent = nullptr;
    if (parented) {
        parent = GameObject::Create("Parent")->transform();
        parent->SetPosition({1, 2, 3});
        parent->SetEulerAngles({0, 30, 0});
    }
    for (int i = 0; i < count; ++i) {
        Transform* t = GameObject::Create("Mover", parent)->transform();
        // Long enough never to finish while measured.
        Tween::Move(*t, glm::vec3(static_cast<float>(i), 10, 0), 1e9);
    }
    world.Frame(1.0 / 60.0); // starts them (reads the start values)
    TweenSystem& tweens = world.Service<TweenSystem>();
    for (auto _ : state) tweens.Advance();
    state.counters["per_tween"] = benchmark::Counter(count, benchmark::Counter::kIsIterationInvariantRate |
                                                                benchmark::Counter::kInvert);
    if (Tween::activeCount() != count) state.SkipWithError("tweens ended while measured");
}

void BM_TweenPhaseMoveRoots(benchmark::State& state) { RunTweenPhase(state, false); }
BENCHMARK(BM_TweenPhaseMoveRoots)->Arg(1000);

void BM_TweenPhaseMoveChildren(benchmark::State& state) { RunTweenPhase(state, true); }
BENCHMARK(BM_TweenPhaseMoveChildren)->Arg(1000);

// The whole frame with the same tweens, for scale against the rest of the frame.
void BM_FrameWithTweens(benchmark::State& state) {
    Debug::SetEcho(false);
    const int count = static_cast<int>(state.range(0));
    World world;
    for (int i = 0; i < count; ++i)
        Tween::Move(*GameObject::Create("Mover")->transform(), glm::vec3(static_cast<float>(i), 10, 0), 1e9);
    world.Frame(1.0 / 60.0);
    for (auto _ : state) world.Frame(1.0 / 60.0);
    state.counters["per_tween"] = benchmark::Counter(count, benchmark::Counter::kIsIterationInvariantRate |
                                                                benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameWithTweens)->Arg(1000);

} // namespace

BENCHMARK_MAIN();
