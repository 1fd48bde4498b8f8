// Cost of physics plus navigation per 60 Hz frame with 10, 100 and 1,000 enemies walking to a tower: each
// enemy has an agent, a trigger capsule and a kinematic body, and crosses trigger patches on the ground on
// its way; twenty seconds of game time. Two runs per size:
// - inline (/1): the crowd steps on the game thread, so "ours" (the frame's physics steps plus the
//   navigation update) is all this work: ours_us (median, p99) beside the raw crowd step inside it
//   (raw_us) and their ratio (the aim: at most 1.3); physics_us and nav_us split ours;
// - threaded (/0), as the game runs: the same split, with the navigation update's wait for the worker's
//   step left out of nav_us and told apart (wait_us), and the frame's wall time (frame_us).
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
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

using namespace engine;

namespace {

using bench::Percentile;

void MakeField() {
    GameObject* tower = bench::MakeNavField();
    auto* base = tower->AddComponent<BoxCollider>();
    base->SetSize({3, 4, 3});
    auto* top = tower->AddComponent<BoxCollider>();
    top->SetCenter({0, 2.5f, 0});
    top->SetSize({2, 1, 2});

    // Sand and lava patches on the ways in.
    for (int i = 0; i < 6; ++i) {
        GameObject* patch = GameObject::Create("Patch");
        const float a = static_cast<float>(i) * 1.0471976f;
        patch->transform()->SetPosition({12 * std::cos(a), 0, 12 * std::sin(a)});
        auto* box = patch->AddComponent<BoxCollider>();
        box->SetSize({5, 0.4f, 5});
        box->SetIsTrigger(true);
    }
}

void BM_PhysicsAndNavigationFrame(benchmark::State& state) {
    Debug::SetEcho(false);
    const int count = static_cast<int>(state.range(0));
    World world;
    MakeField();

    const std::vector<NavMeshAgent*> agents = bench::MakeRingAgents(count);
    for (NavMeshAgent* agent : agents) {
        GameObject* o = agent->gameObject();
        auto* capsule = o->AddComponent<CapsuleCollider>();
        capsule->SetCenter({0, 1, 0});
        capsule->SetIsTrigger(true);
        o->AddComponent<Rigidbody>()->SetIsKinematic(true);
    }
    world.Frame(1.0 / 60.0); // builds the mesh and places the agents
    for (NavMeshAgent* agent : agents) agent->SetDestination({0, 0, 0});

    NavMesh& nav = world.Service<NavMesh>();
    const bool inlineStep = state.range(1) != 0;
    nav.SetStepInline(inlineStep);
    PhysicsWorld& physics = world.Service<PhysicsWorld>();
    // Runs after the physics world's own hook, so it sees each step's cost.
    double physicsThisFrame = 0;
    world.AddPhaseHook(Phase::Physics, [&] { physicsThisFrame += physics.lastStepSeconds(); });

    std::vector<double> ours, raw, steps, navigation, waits, frames;
    for (auto _ : state) {
        physicsThisFrame = 0;
        const auto start = std::chrono::steady_clock::now();
        world.Frame(1.0 / 60.0);
        frames.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        const double navOwn = nav.lastUpdateSeconds() - nav.lastWaitSeconds();
        ours.push_back(physicsThisFrame + navOwn);
        raw.push_back(nav.lastCrowdSeconds());
        steps.push_back(physicsThisFrame);
        navigation.push_back(navOwn);
        waits.push_back(nav.lastWaitSeconds());
    }
    const double oursMedian = Percentile(ours, 0.5), rawMedian = Percentile(raw, 0.5);
    state.counters["raw_us"] = rawMedian * 1e6;
    state.counters["raw_p99_us"] = Percentile(raw, 0.99) * 1e6;
    state.counters["physics_us"] = Percentile(steps, 0.5) * 1e6;
    state.counters["physics_p99_us"] = Percentile(steps, 0.99) * 1e6;
    state.counters["nav_us"] = Percentile(navigation, 0.5) * 1e6;
    state.counters["frame_us"] = Percentile(frames, 0.5) * 1e6;
    if (inlineStep) {
        state.counters["ours_us"] = oursMedian * 1e6;
        state.counters["ours_p99_us"] = Percentile(ours, 0.99) * 1e6;
        state.counters["ratio"] = rawMedian > 0 ? oursMedian / rawMedian : 0;
    } else {
        state.counters["wait_us"] = Percentile(waits, 0.5) * 1e6;
    }
}
BENCHMARK(BM_PhysicsAndNavigationFrame)
    ->ArgsProduct({{10, 100, 1000}, {1, 0}})
    ->Iterations(1200)
    ->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
