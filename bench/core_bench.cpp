// Cost of the engine's frame: per-frame calls on many components, and many suspended routines.
#include <benchmark/benchmark.h>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/World.h"

using namespace engine;

namespace {

// Does almost nothing in its two hooks, so the measured time is mostly the engine's own work of
// calling them.
class Ticker : public Component {
public:
    uint64_t updates = 0;
    float value = 0;
    void Update() override { ++updates; }
    void LateUpdate() override { value += 1.0f; }
};

class Sleeper : public Component {
public:
    // At 1e9 seconds against frames of 1/60 s, the wait does not end within a run, so the routine
    // stays suspended.
    double wait = 1e9;
    Routine Sleep() {
        for (;;) co_await WaitForSeconds(wait);
    }
    Routine EveryFrame() {
        for (;;) co_await NextFrame();
    }
};

void BM_FrameUpdateAndLateUpdate(benchmark::State& state) {
    Debug::SetEcho(false);
    const int count = static_cast<int>(state.range(0));
    World world;
    for (int i = 0; i < count; ++i) GameObject::Create("Ticker")->AddComponent<Ticker>();
    world.Frame(1.0 / 60.0); // runs the Start calls
    for (auto _ : state) world.Frame(1.0 / 60.0);
    // Inverting the rate gives time / (iterations × count): 10000 components at 1 ms a frame read
    // as 100 ns each.
    state.counters["per_component"] = benchmark::Counter(
        count, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameUpdateAndLateUpdate)->Arg(10000);

// One frame with `count` routines, each started from `routine` on a component of its own.
void RunRoutineFrames(benchmark::State& state, Routine (Sleeper::*routine)()) {
    Debug::SetEcho(false);
    const int count = static_cast<int>(state.range(0));
    World world;
    for (int i = 0; i < count; ++i) {
        Sleeper* s = GameObject::Create("Sleeper")->AddComponent<Sleeper>();
        // The member pointer picks which coroutine to create, and each one starts on the component
        // whose fields it reads, so setup stays outside the timed loop.
        s->StartCoroutine((s->*routine)());
    }
    for (auto _ : state) world.Frame(1.0 / 60.0);
    state.counters["per_routine"] = benchmark::Counter(count, benchmark::Counter::kIsIterationInvariantRate |
                                                                  benchmark::Counter::kInvert);
}

// No wait comes due here, so the figure is the cost of keeping routines pending.
void BM_FrameWithWaitingRoutines(benchmark::State& state) { RunRoutineFrames(state, &Sleeper::Sleep); }
BENCHMARK(BM_FrameWithWaitingRoutines)->Arg(1000);

// Here each routine loops straight back to another one-frame wait, so set against the waiting case
// this shows what resuming adds.
void BM_FrameWithRoutinesResumingEveryFrame(benchmark::State& state) {
    RunRoutineFrames(state, &Sleeper::EveryFrame);
}
BENCHMARK(BM_FrameWithRoutinesResumingEveryFrame)->Arg(1000);

} // namespace

BENCHMARK_MAIN();
