// Cost of navigation per 60 Hz frame with 10, 100 and 1,000 agents walking to a tower in the middle of the
// floor, twenty seconds of game time (the walk in and the crowding at the tower). Two runs per size:
// - inline (/1): the crowd steps on the game thread inside the navigation update, so the update is all the
//   navigation's work: total_us (median, p99) beside the raw crowd step inside it (step_us), and their
//   ratio (the aim: at most 1.3);
// - threaded (/0), as the game runs: the update's own time on the game thread (own_us, its wait left
//   out), the wait for the worker's step (wait_us), the step itself (step_us) and the frame (frame_us).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <random>
#include <vector>

#include "bench/BenchField.h"
#include "bench/BenchStats.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSource.h"

using namespace engine;

namespace {

using bench::Percentile;

void BM_NavigationFrame(benchmark::State& state) {
    Debug::SetEcho(false);
    const int count = static_cast<int>(state.range(0));
    const bool inlineStep = state.range(1) != 0;
    World world;
    bench::MakeNavField();
    const std::vector<NavMeshAgent*> agents = bench::MakeRingAgents(count);
    world.Frame(1.0 / 60.0); // builds the mesh and places the agents
    for (NavMeshAgent* agent : agents) agent->SetDestination({0, 0, 0});

    NavMesh& nav = world.Service<NavMesh>();
    nav.SetStepInline(inlineStep);
    std::vector<double> update, own, step, wait, frame;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        world.Frame(1.0 / 60.0);
        frame.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        update.push_back(nav.lastUpdateSeconds());
        own.push_back(nav.lastUpdateSeconds() - nav.lastWaitSeconds());
        step.push_back(nav.lastCrowdSeconds());
        wait.push_back(nav.lastWaitSeconds());
    }
    const double stepMedian = Percentile(step, 0.5);
    state.counters["step_us"] = stepMedian * 1e6;
    state.counters["step_p99_us"] = Percentile(step, 0.99) * 1e6;
    state.counters["frame_us"] = Percentile(frame, 0.5) * 1e6;
    if (inlineStep) {
        const double total = Percentile(update, 0.5);
        state.counters["total_us"] = total * 1e6;
        state.counters["total_p99_us"] = Percentile(update, 0.99) * 1e6;
        state.counters["ratio"] = stepMedian > 0 ? total / stepMedian : 0;
    } else {
        state.counters["own_us"] = Percentile(own, 0.5) * 1e6;
        state.counters["wait_us"] = Percentile(wait, 0.5) * 1e6;
    }
}
BENCHMARK(BM_NavigationFrame)
    ->ArgsProduct({{10, 100, 1000}, {1, 0}})
    ->Iterations(1200)
    ->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
