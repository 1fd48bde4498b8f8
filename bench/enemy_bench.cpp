// What an enemy costs at its spawn and at a death, on the level level_bench plays (with no waves).
//
// BM_EnemySpawn: the template copied at a spawn point as the wave scheduler does it, grown from no size,
// and its first frame (where it starts); each enemy is destroyed again before the next, the kinds in turn.
//   first_spawn_us   the first spawn of the run: the copy and the frame that follows it, less a plain frame
//   spawn_us         every later spawn, the same way (median; spawn_max_us the most)
//   copy_us          the copy alone (median)
//   allocs_per_spawn operator new calls in the copy and its frame (median)
//   plain_frame_us   a frame of the same level with no spawn in it (median)
//
// BM_DeathEvent/n: n enemies of every kind on the field, all with health left; one death event raised
// (what every death costs beyond the dying enemy's own work):
//   raise_us         one raise (median)
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <iterator>
#include <vector>

#include "Script/Actions.h"
#include "Script/EnemyManager.h"
#include "Script/GameData.h"
#include "bench/AllocationCounter.h"
#include "bench/BenchLevel.h"
#include "bench/BenchStats.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/World.h"
#include "engine/tween/Tween.h"

namespace {

using Clock = std::chrono::steady_clock;
using bench::kFrame;

double Seconds(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double>(to - from).count();
}

/// The level with no waves, and the templates of the six ordinary kinds; false (the benchmark skipped) when
/// it has no spawn point.
bool OpenField(benchmark::State& state, engine::World& world, const bench::DataDir& dir, bench::Level* level,
               engine::Ref<engine::GameObject> (&kinds)[6]) {
    if (!bench::StartLevel(state, world, dir, 0, level)) return false;
    const EnemyManager& waves = *level->waves;
    if (waves.spawnPoints.empty() || !waves.spawnPoints.front()) {
        state.SkipWithError("the level has no spawn point");
        return false;
    }
    kinds[0] = waves.Enemy1Prefab;
    kinds[1] = waves.Enemy2Prefab;
    kinds[2] = waves.Enemy3Prefab;
    kinds[3] = waves.Enemy4Prefab;
    kinds[4] = waves.Enemy5Prefab;
    kinds[5] = waves.Enemy6Prefab;
    return true;
}

constexpr int kSpawns = 120;

void BM_EnemySpawn(benchmark::State& state) {
    engine::Debug::SetEcho(false);
    for (auto _ : state) {
        bench::DataDir dir;
        engine::World world;
        bench::Level level;
        engine::Ref<engine::GameObject> kinds[6];
        if (!OpenField(state, world, dir, &level, kinds)) return;
        const engine::Transform* point = level.waves->spawnPoints.front().get();
        world.StepFrames(10, kFrame);

        std::vector<double> plain, spawns, copies, allocs;
        double first = 0;
        for (int i = 0; i < kSpawns; ++i) {
            Clock::time_point t0 = Clock::now();
            world.Frame(kFrame);
            plain.push_back(Seconds(t0, Clock::now()));

            engine::GameObject* prefab = kinds[i % std::size(kinds)].get();
            const uint64_t allocsBefore = bench::Allocations();
            t0 = Clock::now();
            engine::GameObject* enemy =
                engine::Instantiate(prefab, point->position(), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
            enemy->transform()->SetLocalScale(glm::vec3(0.0f));
            engine::Tween::Scale(*enemy->transform(), prefab->transform()->localScale(), 0.25);
            const Clock::time_point t1 = Clock::now();
            world.Frame(kFrame);
            const double spawn = Seconds(t0, Clock::now());
            allocs.push_back(static_cast<double>(bench::Allocations() - allocsBefore));
            copies.push_back(Seconds(t0, t1));
            if (i == 0)
                first = spawn;
            else
                spawns.push_back(spawn);

            engine::Destroy(enemy);
            world.Frame(kFrame);
        }
        using bench::Percentile;
        const double frame = Percentile(plain, 0.5);
        state.counters["first_spawn_us"] = (first - frame) * 1e6;
        state.counters["spawn_us"] = (Percentile(spawns, 0.5) - frame) * 1e6;
        state.counters["spawn_max_us"] = (Percentile(spawns, 1.0) - frame) * 1e6;
        state.counters["copy_us"] = Percentile(copies, 0.5) * 1e6;
        state.counters["allocs_per_spawn"] = Percentile(allocs, 0.5);
        state.counters["plain_frame_us"] = frame * 1e6;
    }
}
BENCHMARK(BM_EnemySpawn)->Iterations(1)->Unit(benchmark::kMillisecond);

constexpr int kRaises = 200;

void BM_DeathEvent(benchmark::State& state) {
    engine::Debug::SetEcho(false);
    const int count = static_cast<int>(state.range(0));
    for (auto _ : state) {
        bench::DataDir dir;
        engine::World world;
        bench::Level level;
        engine::Ref<engine::GameObject> kinds[6];
        if (!OpenField(state, world, dir, &level, kinds)) return;
        const EnemyManager& waves = *level.waves;
        for (int i = 0; i < count; ++i) {
            engine::Transform* point =
                waves.spawnPoints[static_cast<size_t>(i) % waves.spawnPoints.size()].get();
            engine::Instantiate(kinds[i % std::size(kinds)].get(),
                                point->position() + glm::vec3(0.3f * static_cast<float>(i % 20), 0,
                                                              0.3f * static_cast<float>(i / 20)),
                                glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        }
        world.StepFrames(2, kFrame); // their starts
        std::vector<double> raises;
        for (int i = 0; i < kRaises; ++i) {
            const Clock::time_point t0 = Clock::now();
            Actions::OnDeath.Raise("", false);
            raises.push_back(Seconds(t0, Clock::now()));
        }
        state.counters["raise_us"] = bench::Percentile(raises, 0.5) * 1e6;
    }
}
BENCHMARK(BM_DeathEvent)->Arg(100)->Arg(1000)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
