// Cost of physics plus navigation per 60 Hz frame with 10, 100 and 1,000 enemies walking to a tower: each
// enemy has an agent, a trigger capsule and a kinematic body, and crosses trigger patches on the ground on
// its way. Our whole update (the frame's physics steps and the navigation update) is set beside the crowd's
// own step measured in the same frames; the aim is at most 1.3 times the crowd's cost.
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
    PhysicsWorld& physics = world.Service<PhysicsWorld>();
    // Runs after the physics world's own hook, so it sees each step's cost.
    double physicsThisFrame = 0;
    world.AddPhaseHook(Phase::Physics, [&] { physicsThisFrame += physics.lastStepSeconds(); });

    std::vector<double> ours, raw, steps, navigation;
    for (auto _ : state) {
        physicsThisFrame = 0;
        world.Frame(1.0 / 60.0);
        ours.push_back(physicsThisFrame + nav.lastUpdateSeconds());
        raw.push_back(nav.lastCrowdSeconds());
        steps.push_back(physicsThisFrame);
        navigation.push_back(nav.lastUpdateSeconds());
    }
    const double oursMedian = Percentile(ours, 0.5), rawMedian = Percentile(raw, 0.5);
    const double oursP99 = Percentile(ours, 0.99), rawP99 = Percentile(raw, 0.99);
    state.counters["ours_median_us"] = oursMedian * 1e6;
    state.counters["ours_p99_us"] = oursP99 * 1e6;
    state.counters["raw_median_us"] = rawMedian * 1e6;
    state.counters["raw_p99_us"] = rawP99 * 1e6;
    // The two halves of ours, for telling which one to look at.
    state.counters["physics_median_us"] = Percentile(steps, 0.5) * 1e6;
    state.counters["physics_p99_us"] = Percentile(steps, 0.99) * 1e6;
    state.counters["nav_median_us"] = Percentile(navigation, 0.5) * 1e6;
    state.counters["ratio_median"] = rawMedian > 0 ? oursMedian / rawMedian : 0;
    state.counters["ratio_p99"] = rawP99 > 0 ? oursP99 / rawP99 : 0;
}
// Twenty seconds of game time each: the walk in over the patches and the crowding at the tower.
BENCHMARK(BM_PhysicsAndNavigationFrame)
    ->Arg(10)
    ->Arg(100)
    ->Arg(1000)
    ->Iterations(1200)
    ->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
