// A whole level played at a fixed 60 Hz, as the game runs it: the first environment with six armed
// buildings at building level 5, Play pressed, and a wave set that brings 10, 100 or 1,000 enemies of every
// kind onto the field at once; the level runs until its win or game-over screen opens. "At size" frames are
// those while the field holds at least nine tenths of the crowd. One level per size; sizes run smallest
// first in one process, the memory high-water mark reset between them.
//
// BM_Level (headless). At size, frames alternate in blocks between the crowd stepping as the game runs it
// ("worker frames": on its worker, or on the game thread while its recent steps cost under about 25 µs,
// as at 10 enemies, where the wait is then 0) and stepping inline on the game thread by force (the first
// frame of each block is left out):
//   game_thread_us   worker frames: the frame's wall time less its wait for the crowd (median); a small
//                    crowd's step run on the game thread is inside it
//   crowd_step_us    worker frames: the crowd's own step (dtCrowd::update), on whichever thread (median)
//   wait_us          worker frames: the game thread's wait for that step (median)
//   frame_wall_us    worker frames: the frame's wall time (median)
//   total_work_us    inline frames: the frame's wall time, all of its work on one thread (median)
//   crowd_inline_us  inline frames: the raw crowd step inside them (median)
//   work_per_step    total_work_us / crowd_inline_us (the aim: at most 1.3)
//   longest_frame_us the longest worker frame from Play to the end (spawns and deaths included);
//                    longest_per_median against frame_wall_us (the aim: at most 3)
//   death_frame_us   worker frames at size in which an enemy died: the frame's wall time (median);
//                    death_frames how many there were, deaths_per_frame their deaths (mean)
//   allocs_per_frame operator new calls per frame at size, all threads (median; allocs_max the most)
//   peak_mb          this size's own peak resident memory
// BM_LevelDrawn (540 × 960, Mesa's software GL, offscreen, each drawn frame waited for with glFinish): at
// size, blocks of drawn and undrawn frames alternate until enough drawn ones are counted:
//   drawn_us, undrawn_us  frame wall time of each (median), drawn_per_undrawn their ratio (aim: at most 5)
//   draw_calls, vertices  per drawn frame, the UI's included (median; aims at 100: 150 and 150,000)
//   allocs_per_frame      per drawn frame (median), our code's only (the GL driver allocates with malloc)
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Script/Actions.h"
#include "Script/BuildingManager.h"
#include "Script/BuildingUIData.h"
#include "Script/EnemyManager.h"
#include "Script/GameData.h"
#include "Script/PlayerDataPrefs.h"
#include "Script/UIManager.h"
#include "bench/AllocationCounter.h"
#include "bench/BenchLevel.h"
#include "bench/BenchStats.h"
#include "bench/BenchWindow.h"
#include "bench/PeakMemory.h"
#include "content/GameDataReader.h"
#include "content/Scenes.h"
#include "engine/core/Debug.h"
#include "engine/core/World.h"
#include "engine/nav/NavMesh.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/Files.h"
#include "engine/platform/JsonRecord.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/Screen.h"
#include "engine/render/Gl.h"
#include "engine/render/RenderSystem.h"

namespace {

using Clock = std::chrono::steady_clock;
using bench::kFrame;
using bench::kLevelCap;
using bench::Level;
using bench::LevelOver;

double Seconds(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double>(to - from).count();
}

// Frames of one kind run in blocks this long; the first of each is left out (it reads the other kind's step).
constexpr int kBlock = 8;

// Death events raised so far; the counter hears them beside the enemies.
uint64_t deathsHeard = 0;
void HearDeath(const std::string&, bool) { ++deathsHeard; }

void BM_Level(benchmark::State& state) {
    engine::Debug::SetEcho(false);
    const int count = static_cast<int>(state.range(0));
    for (auto _ : state) {
        const bool ownPeak = bench::ResetPeakMemory();
        bench::DataDir dir;
        engine::World world;
        Level level;
        if (!bench::StartLevel(state, world, dir, count, &level)) return;

        engine::NavMesh& nav = world.Service<engine::NavMesh>();
        std::vector<double> gameThread, crowd, waits, walls, totalWork, crowdInline, allFrames, allocs,
            deathFrames;
        for (auto* v : {&gameThread, &crowd, &waits, &walls, &totalWork, &crowdInline, &allFrames, &allocs,
                        &deathFrames})
            v->reserve(1 << 16);
        Actions::OnDeath.Subscribe(&HearDeath);
        uint64_t deathsAtSize = 0;
        size_t peakLiving = 0;
        int atSize = 0;
        const double start = world.time();
        const Clock::time_point wallStart = Clock::now();
        while (!LevelOver(*level.screens) && world.time() - start < kLevelCap) {
            const bool full = 10 * level.waves->enemies.size() >= 9 * static_cast<size_t>(count);
            const bool inlineBlock = full && (atSize / kBlock) % 2 == 1;
            const bool counted = full && atSize % kBlock != 0;
            if (nav.stepInline() != inlineBlock) nav.SetStepInline(inlineBlock);
            const uint64_t allocsBefore = bench::Allocations();
            const uint64_t deathsBefore = deathsHeard;
            const Clock::time_point t0 = Clock::now();
            world.Frame(kFrame);
            const double frame = Seconds(t0, Clock::now());
            const uint64_t allocated = bench::Allocations() - allocsBefore;
            const uint64_t died = deathsHeard - deathsBefore;
            peakLiving = std::max(peakLiving, level.waves->enemies.size());
            if (!inlineBlock) allFrames.push_back(frame);
            if (full) {
                ++atSize;
                allocs.push_back(static_cast<double>(allocated));
            }
            if (!counted) continue;
            if (inlineBlock) {
                totalWork.push_back(frame);
                crowdInline.push_back(nav.lastCrowdSeconds());
            } else {
                gameThread.push_back(frame - nav.lastWaitSeconds());
                crowd.push_back(nav.lastCrowdSeconds());
                waits.push_back(nav.lastWaitSeconds());
                walls.push_back(frame);
                if (died > 0) {
                    deathFrames.push_back(frame);
                    deathsAtSize += died;
                }
            }
        }
        Actions::OnDeath.Unsubscribe(&HearDeath);
        nav.SetStepInline(false);
        const double wall = Seconds(wallStart, Clock::now());
        const double simulated = world.time() - start;

        using bench::Percentile;
        const double work = Percentile(totalWork, 0.5), step = Percentile(crowdInline, 0.5);
        const double median = Percentile(walls, 0.5), longest = Percentile(allFrames, 1.0);
        state.counters["sim_s_per_wall_s"] = wall > 0 ? simulated / wall : 0;
        state.counters["level_s"] = simulated;
        state.counters["won"] =
            LevelOver(*level.screens) && level.screens->currentScreenName == ScreenName::WinScreen;
        state.counters["peak_living"] = static_cast<double>(peakLiving);
        state.counters["frames_at_size"] = static_cast<double>(atSize);
        state.counters["game_thread_us"] = Percentile(gameThread, 0.5) * 1e6;
        state.counters["crowd_step_us"] = Percentile(crowd, 0.5) * 1e6;
        state.counters["wait_us"] = Percentile(waits, 0.5) * 1e6;
        state.counters["frame_wall_us"] = Percentile(walls, 0.5) * 1e6;
        state.counters["total_work_us"] = work * 1e6;
        state.counters["crowd_inline_us"] = step * 1e6;
        state.counters["work_per_step"] = step > 0 ? work / step : 0;
        state.counters["longest_frame_us"] = longest * 1e6;
        state.counters["longest_per_median"] = median > 0 ? longest / median : 0;
        state.counters["death_frame_us"] = Percentile(deathFrames, 0.5) * 1e6;
        state.counters["death_frames"] = static_cast<double>(deathFrames.size());
        state.counters["deaths_per_frame"] =
            deathFrames.empty() ? 0
                                : static_cast<double>(deathsAtSize) / static_cast<double>(deathFrames.size());
        state.counters["allocs_per_frame"] = Percentile(allocs, 0.5);
        state.counters["allocs_max"] = Percentile(allocs, 1.0);
        state.counters["peak_mb"] = bench::PeakMemoryMb();
        state.counters["peak_is_own"] = ownPeak;
        state.SetIterationTime(wall);
    }
}
// One full level per size: a second run would only repeat the same deterministic level.
BENCHMARK(BM_Level)->Arg(10)->Arg(100)->Arg(1000)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

// Drawn frames counted per size before the level is left to play out undrawn.
constexpr int kDrawnFrames = 120;

void BM_LevelDrawn(benchmark::State& state) {
    engine::Debug::SetEcho(false);
    const int count = static_cast<int>(state.range(0));
    for (auto _ : state) {
        bench::DataDir dir;
        std::unique_ptr<engine::SdlBackend> backend;
        engine::World world;
        backend = bench::OpenHiddenWindow(state);
        if (!backend) return;
        world.Service<engine::ScreenState>().SetResolution(bench::kWindowWidth, bench::kWindowHeight, false);
        engine::RenderSystem& render = world.Service<engine::RenderSystem>();
        Level level;
        if (!bench::StartLevel(state, world, dir, count, &level)) {
            render.ReleaseGl();
            return;
        }
        // Shaders, meshes and the font atlas are made on the first drawn frames.
        render.SetContextReady(true);
        world.StepFrames(3, kFrame);
        glFinish();
        render.SetContextReady(false);

        std::vector<double> drawn, undrawn, calls, vertices, allocs;
        int atSize = 0;
        const double start = world.time();
        const Clock::time_point wallStart = Clock::now();
        while (!LevelOver(*level.screens) && world.time() - start < kLevelCap &&
               drawn.size() < static_cast<size_t>(kDrawnFrames)) {
            const bool full = 10 * level.waves->enemies.size() >= 9 * static_cast<size_t>(count);
            const bool draw = full && (atSize / kBlock) % 2 == 1;
            render.SetContextReady(draw);
            const uint64_t allocsBefore = bench::Allocations();
            const Clock::time_point t0 = Clock::now();
            world.Frame(kFrame);
            if (draw) glFinish();
            const double frame = Seconds(t0, Clock::now());
            const uint64_t allocated = bench::Allocations() - allocsBefore;
            if (!full) continue;
            ++atSize;
            if (!draw) {
                undrawn.push_back(frame);
                continue;
            }
            drawn.push_back(frame);
            calls.push_back(render.drawCalls());
            vertices.push_back(static_cast<double>(render.verticesDrawn()));
            allocs.push_back(static_cast<double>(allocated));
        }
        render.SetContextReady(false);
        using bench::Percentile;
        const double d = Percentile(drawn, 0.5), u = Percentile(undrawn, 0.5);
        state.counters["drawn_frames"] = static_cast<double>(drawn.size());
        state.counters["drawn_us"] = d * 1e6;
        state.counters["undrawn_us"] = u * 1e6;
        state.counters["drawn_per_undrawn"] = u > 0 ? d / u : 0;
        state.counters["draw_calls"] = Percentile(calls, 0.5);
        state.counters["vertices"] = Percentile(vertices, 0.5);
        state.counters["allocs_per_frame"] = Percentile(allocs, 0.5);
        state.SetIterationTime(Seconds(wallStart, Clock::now()));
        render.ReleaseGl();
    }
}
BENCHMARK(BM_LevelDrawn)->Arg(10)->Arg(100)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

} // namespace

BENCHMARK_MAIN();
