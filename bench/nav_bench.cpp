// Cost of the navigation step per 60 Hz frame with 10, 100 and 1,000 agents walking to a tower in the
// middle of the floor: our whole update beside the crowd's own step inside it, measured in the same frames.
#include <benchmark/benchmark.h>

#include <algorithm>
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
    World world;
    bench::MakeNavField();
    const std::vector<NavMeshAgent*> agents = bench::MakeRingAgents(count);
    world.Frame(1.0 / 60.0); // builds the mesh and places the agents
    for (NavMeshAgent* agent : agents) agent->SetDestination({0, 0, 0});

    NavMesh& nav = world.Service<NavMesh>();
    std::vector<double> ours, raw;
    for (auto _ : state) {
        world.Frame(1.0 / 60.0);
        ours.push_back(nav.lastUpdateSeconds());
        raw.push_back(nav.lastCrowdSeconds());
    }
    const double oursMedian = Percentile(ours, 0.5), rawMedian = Percentile(raw, 0.5);
    const double oursP99 = Percentile(ours, 0.99), rawP99 = Percentile(raw, 0.99);
    state.counters["ours_median_us"] = oursMedian * 1e6;
    state.counters["ours_p99_us"] = oursP99 * 1e6;
    state.counters["raw_median_us"] = rawMedian * 1e6;
    state.counters["raw_p99_us"] = rawP99 * 1e6;
    state.counters["ratio_median"] = rawMedian > 0 ? oursMedian / rawMedian : 0;
    state.counters["ratio_p99"] = rawP99 > 0 ? oursP99 / rawP99 : 0;
}
// Twenty seconds of game time each: the walk in and the crowding at the tower.
BENCHMARK(BM_NavigationFrame)->Arg(10)->Arg(100)->Arg(1000)->Iterations(1200)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
